// The per-edition switches of each of the seventeen editions, read through
// the application object's bridge.
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "shell/DifferenceManager.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace shelltest {
namespace {

// One row of the table below: the tag the bridge reports, the value it must be read as, and the
// switches and text keys that follow from it.
struct Edition {
  const char* tag;
  DifferenceManager::eAppTag value;
  // The switches that are on, by letter: A Kestaloo logo, B Marovane logo,
  // C Taptap logo, D age rating, E signature, F health tips, G privacy rows,
  // H health message, I support row, J quit row, K more-games button.
  const char* on;
  const char* userKey;
  const char* privacyKey;
};
// Test names and listings show the tag, not the case's bytes.
std::string TagName(const Edition& e) { return *e.tag ? e.tag : "empty_tag"; }
void PrintTo(const Edition& e, std::ostream* os) { *os << "tag '" << e.tag << "'"; }

class Editions : public testsupport::EngineTest, public ::testing::WithParamInterface<Edition> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    native_ = testsupport::FakeNative::Install();
    // The answer reads tag_ at the moment of the call, so a test changes edition by assigning
    // tag_, without installing the bridge again.
    native_->Answer("com.tovgame.UBridge", "GetTag",
                    [this](const testsupport::FakeNative::Call&) { return engine::JavaValue(tag_); });
    GameApplication::StartupScene = "";
    GameApplication::Instance();
    // Start-up asks for the tag itself. Its calls are dropped here so that a test counts only its
    // own.
    native_->ClearCalls();
  }
  // Turns the switches into the letters used by Edition::on. The position in the array gives the
  // letter, so the array must keep the order of that list: zo_vivo has positions 0, 3, 5, 6, 8 and
  // 9 on and reads "ADFGIJ". A new switch belongs at the end, or the letters of all those after it
  // shift.
  std::string On() const {
    std::string on;
    const bool switches[] = {DifferenceManager::showKestalooLogo(), DifferenceManager::showMarovaneLogo(),
                             DifferenceManager::showTaptapLogo(),   DifferenceManager::showRightAge(),
                             DifferenceManager::showSignature(),    DifferenceManager::showHealthTips(),
                             DifferenceManager::showUserPrivacy(),  DifferenceManager::showHealthMsg(),
                             DifferenceManager::showSupportEmail(), DifferenceManager::showQuitButton(),
                             DifferenceManager::showOppoMoregame()};
    for (size_t i = 0; i < std::size(switches); ++i)
      if (switches[i]) on += static_cast<char>('A' + i);
    return on;
  }
  std::shared_ptr<testsupport::FakeNative> native_;
  // What the bridge answers to GetTag.
  std::string tag_;
};

TEST_P(Editions, EachEditionHasItsSwitchesAndTextKeys) {
  const Edition& e = GetParam();
  // Each tag is tried as written and in capitals, for example "zo_ios" and "ZO_IOS", because the
  // reading of tags ignores case.
  for (std::string tag : {std::string(e.tag), [&] {
         std::string upper = e.tag;
         // std::toupper is undefined for negative values other than EOF, hence the cast to
         // unsigned char first.
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         return upper;
       }()}) {
    SCOPED_TRACE(tag);
    tag_ = tag;
    EXPECT_EQ(DifferenceManager::appTag(), e.value);
    EXPECT_EQ(On(), e.on);
    EXPECT_EQ(DifferenceManager::userStringKey(), e.userKey);
    EXPECT_EQ(DifferenceManager::privacyStringKey(), e.privacyKey);
    // This switch is off in every row, so it has no letter in the table.
    EXPECT_FALSE(DifferenceManager::showPrivacyAgree());
  }
}

// Some rules hold across the rows and help when adding one. Each edition shows exactly one of the
// logos A and B. The user key is the number after the privacy key, as in "@3015" and "@3014". The
// pair "@3024" and "@3023" goes with the age rating D. The row "zo_oppo2" shows that a tag must
// match as a whole, not just begin like a known one.
INSTANTIATE_TEST_SUITE_P(
    All, Editions,
    ::testing::Values(Edition{"unknown", DifferenceManager::eAppTag::unknown, "B", "@3015", "@3014"},
                      Edition{"zo_ios", DifferenceManager::eAppTag::zo_ios, "A", "@3015", "@3014"},
                      Edition{"zo_an", DifferenceManager::eAppTag::zo_an, "BEGI", "@3015", "@3014"},
                      Edition{"pinatra_cn", DifferenceManager::eAppTag::pinatra_cn, "BE", "@3015", "@3014"},
                      Edition{"zo_us", DifferenceManager::eAppTag::zo_us, "B", "@3015", "@3014"},
                      Edition{"zo_oppo", DifferenceManager::eAppTag::zo_oppo, "ADFGIK", "@3024", "@3023"},
                      Edition{"zo_vivo", DifferenceManager::eAppTag::zo_vivo, "ADFGIJ", "@3024", "@3023"},
                      Edition{"zo_233qd", DifferenceManager::eAppTag::zo_233qd, "ADFG", "@3024", "@3023"},
                      Edition{"zo_4399", DifferenceManager::eAppTag::zo_4399, "BEFGI", "@3015", "@3014"},
                      Edition{"zo_hykb", DifferenceManager::eAppTag::zo_hykb, "BEFGI", "@3015", "@3014"},
                      Edition{"zo_mi", DifferenceManager::eAppTag::zo_mi, "ADFG", "@3024", "@3023"},
                      Edition{"zo_tap", DifferenceManager::eAppTag::zo_tap, "ACDGI", "@3024", "@3023"},
                      Edition{"zo_mmy", DifferenceManager::eAppTag::zo_mmy, "ADFGI", "@3024", "@3023"},
                      Edition{"zo_tib", DifferenceManager::eAppTag::zo_tib, "ADFG", "@3024", "@3023"},
                      Edition{"zo_an_233ml", DifferenceManager::eAppTag::zo_an_233ml, "BEGI", "@3026", "@3025"},
                      Edition{"vr_an", DifferenceManager::eAppTag::vr_an, "BEFGIJ", "@3022", "@3021"},
                      Edition{"zo_an_nqel", DifferenceManager::eAppTag::zo_an_nqel, "BEGHI", "@3026", "@3025"},
                      // Tags that name no edition read as unknown.
                      Edition{"", DifferenceManager::eAppTag::unknown, "B", "@3015", "@3014"},
                      Edition{"zo_oppo2", DifferenceManager::eAppTag::unknown, "B", "@3015", "@3014"}),
    [](const auto& info) { return TagName(info.param); });

// A plain test on the parameterised fixture: it runs once, outside the table, and must not call
// GetParam().
TEST_F(Editions, EverySwitchAsksTheBridgeAnew) {
  tag_ = "zo_vivo";
  EXPECT_TRUE(DifferenceManager::showQuitButton());
  tag_ = "zo_oppo";
  EXPECT_FALSE(DifferenceManager::showQuitButton());
  EXPECT_TRUE(DifferenceManager::showOppoMoregame());
  // Three switches were read, so the bridge was asked three times. A cached tag would give a lower
  // count and would also have missed the change to zo_oppo.
  EXPECT_EQ(native_->Count("GetTag"), 3);
}

}  // namespace
}  // namespace shelltest
