// The view base and the native card: media, events, reports and the client's show and hide.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameViewNative.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::GameObject;
using engine::Json;
using testsupport::PromoService;

// Fixture for the view base and the native card. Show readies a group with the given ad and
// attaches it to a card node; the tests then drive the returned view and compare what the service,
// the device and the host recorded.
class MoreGameViews : public testsupport::PromoTest {
 protected:
  static constexpr const char* kSite = "Moregame_end";

  // A card node: a button, a 300 x 300 "VideoPlayer" raw image (with a
  // video player), a title and a description.
  GameObject* Card(const std::string& name = "card") {
    // The canvas is made on first use and shared by later cards. A test that restarts the engine
    // must set canvas_ back to null, or this check would keep a pointer into the previous engine.
    if (!canvas_) {
      canvas_ = GameObject::CreateUI("Canvas");
      canvas_->AddComponent<engine::Canvas>();
    }
    GameObject* card = GameObject::CreateUI(name);
    card->transform()->SetParent(canvas_->transform(), false);
    card->AddComponent<engine::Button>();
    GameObject* media = GameObject::CreateUI("VideoPlayer");
    media->transform()->SetParent(card->transform(), false);
    media->rectTransform()->SetSizeDelta({300, 300});
    media->AddComponent<engine::RawImage>();
    // The player must not start by itself, because its clip is only known once an ad has been
    // attached.
    media->AddComponent<engine::VideoPlayer>()->playOnAwake = false;
    for (const char* text : {"Title", "Description"}) {
      GameObject* label = GameObject::CreateUI(text);
      label->transform()->SetParent(card->transform(), false);
      label->AddComponent<engine::Text>();
    }
    return card;
  }
  // The group has to be Completed, with its ad and media ready, before the manager is asked to
  // show it. Without a card argument a new one is built.
  MoreGameViewNative* Show(const Json& ad, GameObject* card = nullptr) {
    group_ = ReadyGroup(kSite, ad);
    EXPECT_EQ(group_->state(), MoreGameState::Completed);
    return MoreGameManager::Instance()->ShowNativeInNode(kSite, card ? card : Card());
  }
  static std::string TextOf(GameObject* card, const char* name) {
    return card->transform()->Find(name)->gameObject()->GetComponent<engine::Text>()->text();
  }
  static engine::RawImage* Media(MoreGameViewNative* view) {
    return view->FindComponent<engine::RawImage>("VideoPlayer");
  }

  GameObject* canvas_ = nullptr;
  MoreGameGroup* group_ = nullptr;
};

TEST_F(MoreGameViews, ANativeCardShowsItsAdReportsTheDisplayAndEveryClick) {
  GameObject* card = Card();
  MoreGameViewNative* view = Show(Ad("Native", Material({ServeImage("a", 40, 20)})), card);
  ASSERT_TRUE(view);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(MoreGameViewNative::active.Get(), view);
  EXPECT_EQ(TextOf(card, "Title"), "Space Farm");
  EXPECT_EQ(TextOf(card, "Description"), "Grow crops in orbit");
  EXPECT_EQ(group_->state(), MoreGameState::Displaying);
  Settle();
  EXPECT_EQ(engine::Prefs::GetString("moregame_buffer_v5.0.2"), "");
  const auto displays = service_->Requests(PromoService::kDisplay);
  ASSERT_EQ(displays.size(), 1u);
  // The body is compared as text, so the order of the fields counts as well as their values.
  EXPECT_EQ(displays[0].body, R"({"siteId":42,"adId":9001,"deviceInfo":{"model":"desk","os":"Linux"}})");
  EXPECT_EQ(displays[0].Header("apiKey"), kKey);

  // Two clicks open the address twice and send two click reports, whereas the display above is
  // reported once per showing.
  card->GetComponent<engine::Button>()->onClick.Raise();
  card->GetComponent<engine::Button>()->onClick.Raise();
  Settle();
  EXPECT_EQ(engine::Device::Current().openedUrls,
            (std::vector<std::string>{"https://maker.example/game", "https://maker.example/game"}));
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 2u);
  // A native card leaves the sound and the host alone.
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(MoreGameViews, OneNativeCardAtATimeAndHidingItClosesItWithoutAReport) {
  MoreGameViewNative* view = Show(Ad("Native", Material({ServeImage("a", 40, 20)})));
  ASSERT_TRUE(view);
  GameObject* other = Card("other");
  // While one card shows, a further request returns nothing and the refused node is switched off,
  // so the game is not left with an empty card on screen. The variant that takes a parent
  // transform is refused too.
  EXPECT_FALSE(MoreGameManager::Instance()->ShowNativeInNode(kSite, other));
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FALSE(MoreGameManager::Instance()->ShowNative(canvas_->transform()));

  std::vector<std::string> order;
  // The callback records what it can observe at the moment it runs: active is already clear and
  // the group is already back to Waiting. A game could therefore react to the close from inside
  // this callback without meeting the old state.
  view->onInstanceClosed = [&] {
    order.push_back(std::string("instance closed; active ") + (MoreGameViewNative::active ? "set" : "clear") +
                    "; waiting " + (group_->state() == MoreGameState::Waiting ? "yes" : "no"));
  };
  // Only the address of marker matters; it is handed over together with the handler, and its value
  // is not used.
  int marker = 0;
  MoreGameView::onClosed.Add(&marker, [&](MoreGameGroup* g) { order.push_back(g == group_ ? "closed event" : "?"); });
  // The order is compared without running a frame, so both notifications happen inside HideNative,
  // the instance's own callback before the event shared by all views.
  MoreGameManager::Instance()->HideNative();
  EXPECT_EQ(order, (std::vector<std::string>{"instance closed; active clear; waiting yes", "closed event"}));
  Settle();
  EXPECT_TRUE(service_->Requests(PromoService::kClick).empty());
  EXPECT_EQ(service_->Requests(PromoService::kDisplay).size(), 1u);
  // The next frame fetches the site's next ad.
  Frames(1);
  Settle();
  EXPECT_EQ(service_->Requests(PromoService::kAdList).size(), 2u);
}

TEST_F(MoreGameViews, AnImageIsFittedIntoTheAreaAndClippedByAMask) {
  struct Case {
    const char* aspect;
    engine::Vector2 size;
  };
  // The 400 x 200 image meets a 300 x 300 area. Fitting inside scales by the smaller ratio, 300 /
  // 400 = 0.75, giving 300 x 150; fitting outside scales by the larger, 300 / 200 = 1.5, giving
  // 600 x 300. The lower-case name in the second case shows that letter case does not matter.
  for (const Case& c : {Case{"FitInside", {300, 150}}, Case{"fitoutside", {600, 300}}}) {
    RestartEngine();
    canvas_ = nullptr;
    MoreGameViewNative* view =
        Show(Ad("Native", Material({ServeImage("wide", 400, 200)}), {{"aspectRatio", c.aspect}}));
    ASSERT_TRUE(view);
    engine::RawImage* media = Media(view);
    EXPECT_EQ(media->rectTransform()->sizeDelta(), c.size) << c.aspect;
    ASSERT_TRUE(media->texture());
    // Only the rectangle is scaled; the texture keeps its full width.
    EXPECT_EQ(media->texture()->width(), 400);
    // The mask now sits between the card and the image. It keeps the original 300 x 300 area, so
    // the 600-wide case is cut to it, and it takes sibling index 0, the place the media node had,
    // so the drawing order against the title and description does not change.
    GameObject* mask = media->transform()->parent()->gameObject();
    EXPECT_EQ(mask->name(), "__RectMask__");
    EXPECT_TRUE(mask->GetComponent<engine::RectMask2D>());
    EXPECT_EQ(mask->rectTransform()->rect().size(), engine::Vector2(300, 300));
    EXPECT_EQ(mask->transform()->GetSiblingIndex(), 0);
  }
}

TEST_F(MoreGameViews, AnImageThatClaimsAHugeSizeIsNotDecoded) {
  // A genuine 8 x 8 image is patched, so everything but the claimed size is plausible. The two low
  // bytes give 0x23 * 256 + 0x28 = 8960 + 40 = 9000 for each side. The chunk's checksum is left as
  // it was, so the warning expected below also shows that the size is what gets the image turned
  // down.
  std::vector<uint8_t> png = engine::Texture(8, 8).EncodePng();
  // The header's width and height (big-endian, after the signature and the chunk's length and type).
  for (const size_t at : {size_t{16}, size_t{20}}) {
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 0x23;  // 9000, past the engine's largest side
    png[at + 3] = 0x28;
  }
  service_->ServeFile("bomb.png", std::string(png.begin(), png.end()));
  // The ad itself is still shown; it merely has no picture. One bad image must not take the whole
  // card down.
  MoreGameViewNative* view = Show(Ad("Native", Material({{{"url", service_->FileUrl("bomb.png")}, {"hash", "bomb"}}})));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->mTextureSheet.empty());
  EXPECT_FALSE(Media(view)->texture());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "image size out of range"));
}

// A cache name made something else by the data folder's user: a link or a
// hard link to an image outside is no file of the cache, so the image is
// fetched anew into a file of the cache's own and the one outside is neither
// shown nor changed; a file past an ad's media allowance is never read.
TEST_F(MoreGameViews, ACacheNameThatIsNoFileOfTheCacheNeverShowsWhatLiesOutside) {
  namespace fs = std::filesystem;
  // The outside image is 3 pixels wide and the served one 8, so the width of the texture tells
  // which of the two was shown.
  const fs::path outside = dataDir_ / "outside.png";
  const std::vector<uint8_t> png = engine::Texture(3, 5).EncodePng();
  std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  struct Case {
    const char* what;
    void (*make)(const fs::path& at, const fs::path& outside);
    int width;  // of the image shown; 0 for none
  };
  const Case cases[] = {
      {"a link", [](const fs::path& at, const fs::path& o) { fs::create_symlink(o, at); }, 8},
      {"a hard link", [](const fs::path& at, const fs::path& o) { fs::create_hard_link(o, at); }, 8},
      {"a file past the allowance",
       [](const fs::path& at, const fs::path&) {
         std::ofstream(at).close();
         // One byte above the limit is enough to be refused.
         fs::resize_file(at, MoreGameRules::kMaxAdMediaBytes + 1);  // sparse
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine(true);
    canvas_ = nullptr;
    // This is the name under which the cache looks for the image served as "out", as the warning
    // text below confirms. The entry has to be planted before Show, while the view has not yet
    // looked for it.
    const fs::path at = dataDir_ / "data" / "MoreGame" / "hout.png";
    fs::create_directories(at.parent_path());
    c.make(at, outside);
    MoreGameViewNative* view = Show(Ad("Native", Material({ServeImage("out", 8, 8)})));
    ASSERT_TRUE(view);
    if (c.width > 0) {
      ASSERT_TRUE(Media(view)->texture());
      EXPECT_EQ(Media(view)->texture()->width(), c.width);
      // symlink_status does not follow links, so this holds only if the link itself was replaced
      // by a real file. The link count of 1 does the same for the hard link: the cache file no
      // longer shares its data with the one outside.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
      EXPECT_EQ(fs::hard_link_count(at), 1u);
    } else {
      EXPECT_FALSE(Media(view)->texture());
      EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "MoreGame/hout.png\": it is larger than"));
    }
    // The bytes are compared after every case, since writing the fetched image through a link
    // would have changed the outside file.
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), png);
  }
}

TEST_F(MoreGameViews, ASlideshowShowsEachImageForASecondThenCrossFadesEvenWhilePaused) {
  MoreGameViewNative* view =
      Show(Ad("Native", Material({ServeImage("s0", 40, 20), ServeImage("s1", 40, 20), ServeImage("s2", 40, 20)})));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->mTextureSheet.size(), 3u);
  // With the time scale at 0 game time stands still, so the slideshow can only advance if it runs
  // on unscaled time.
  engine::Time::SetTimeScale(0);
  engine::RawImage* media = Media(view);
  EXPECT_EQ(media->material()->shader(), "Tov/UI/MultiTex");
  std::vector<int> shown;
  // Each step samples the texture at its start and then lets one second pass in two halves. An
  // image occupies two steps: one second held and one second of fading, during which the main
  // texture is still the old image. Hence every index appears twice, and after image 2 the show
  // wraps to 0.
  for (int step = 0; step < 8; ++step) {
    const auto& sheet = view->mTextureSheet;
    // The texture is located by identity. One that is not on the sheet would give index 3, which
    // the expected list does not contain.
    const int index = static_cast<int>(std::find(sheet.begin(), sheet.end(), media->texture()) - sheet.begin());
    shown.push_back(index);
    Seconds(0.5f);
    if (step == 0) {
      // Half a second in, the first image is still held and the second texture is fully hidden.
      EXPECT_EQ(view->mMultiTexMaterial->GetFloat("_SecondTexFade"), 0);
    } else if (step == 1) {
      // At 1.5 seconds the fade that began at 1 second is halfway. The tolerance covers the frame
      // steps.
      EXPECT_NEAR(view->mMultiTexMaterial->GetFloat("_SecondTexFade"), 0.5f, 0.01f);
    }
    Seconds(0.5f);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));
  // The endless slideshow ends with its view.
  engine::Destroy(view->gameObject());
  Frames(1);
  EXPECT_EQ(group_->state(), MoreGameState::Waiting);
  Seconds(3);
}

// The clip is 4 seconds long and the area 300 x 300. The checks go from the cached clip through
// the player to the texture that the raw image displays.
TEST_F(MoreGameViews, AVideoAdPlaysItsCachedFileOnALoopIntoATextureOfTheAreasSize) {
  Json material = Material(Json::array());
  ServeVideo(material, "clip", 4);
  MoreGameViewNative* view = Show(Ad("Native", material, {{"aspectRatio", "FitHorizontally"}}));
  ASSERT_TRUE(view);
  engine::VideoPlayer* player = view->videoPlayer.Get();
  ASSERT_TRUE(player);
  // The cached file, read through the data folder.
  ASSERT_TRUE(player->clip);
  EXPECT_EQ(player->source, engine::VideoSource::VideoClip);
  EXPECT_EQ(player->clip->name(), "vclip");
  EXPECT_EQ(player->clip->length(), 4.0f);
  EXPECT_TRUE(player->isLooping);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->aspectRatio, engine::VideoAspectRatio::FitHorizontally);
  ASSERT_TRUE(view->mVideoRT);
  EXPECT_EQ(Media(view)->texture(), view->mVideoRT);
  EXPECT_EQ(player->targetTexture, view->mVideoRT);
  EXPECT_EQ(view->mVideoRT->width(), 300);
  // Five seconds are longer than the clip, so the player is still running only because it loops.
  Seconds(5);
  EXPECT_TRUE(player->isPlaying());
  // The 640 x 360 picture fills the width, with bars above and below.
  const engine::Color grey(engine::VideoPlayer::kPictureGrey, engine::VideoPlayer::kPictureGrey,
                           engine::VideoPlayer::kPictureGrey, 1);
  // Fitted to a width of 300, the picture is 300 * 360 / 640 = 168.75 high, which leaves bars of
  // about 65 pixels. Row 150 therefore lies in the picture and row 10 in a bar.
  EXPECT_EQ(view->mVideoRT->GetPixel(150, 150), grey);
  EXPECT_EQ(view->mVideoRT->GetPixel(150, 10), engine::Color(0, 0, 0, 1));
  // The view's texture goes back to the pool with it.
  const std::shared_ptr<engine::RenderTexture> texture = view->mVideoRT;
  engine::DestroyImmediate(view->gameObject());
  EXPECT_EQ(engine::RenderTexture::GetTemporary(300, 300, 0), texture);
}

TEST_F(MoreGameViews, FeedbackCarriesItsTextOnlyWhenThereIsOne) {
  MoreGameViewNative* view = Show(Ad("Native", Material(Json::array())));
  ASSERT_TRUE(view);
  // An empty text still sends a report, just without the content field. Settling after each call
  // keeps the two requests in a known order.
  view->Feedback("");
  Settle();
  view->Feedback("too loud");
  Settle();
  const auto bodies = service_->Requests(PromoService::kFeedback);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0].body, R"({"siteId":42,"adId":9001,"deviceInfo":{"model":"desk","os":"Linux"}})");
  EXPECT_EQ(bodies[1].body,
            R"({"siteId":42,"adId":9001,"content":"too loud","deviceInfo":{"model":"desk","os":"Linux"}})");
}

TEST_F(MoreGameViews, AClickGoesWhereTheAdSaysAndAFailedReportIsNotRetried) {
  service_->SetFault(PromoService::kClick, PromoService::Fault::ServerError);
  // A report's reply is never read, however large.
  service_->SetFault(PromoService::kDisplay, PromoService::Fault::Huge);
  // The ad carries no address, so the store has to be opened by the package name of the advertised
  // app.
  MoreGameViewNative* view = Show(Ad("Native", Material(Json::array()), nullptr, "App_Store_App", ""));
  ASSERT_TRUE(view);
  view->Present();
  EXPECT_EQ(heard_, (std::vector<std::string>{"store com.maker.spacefarm"}));
  // A package ad whose page never downloaded its package has nothing to install.
  group_->targetType = MoreGameTargetType::Downloadable_App;
  view->Present();
  EXPECT_EQ(heard_.size(), 1u);
  // The service keeps failing the click reports, so a retry within these ten seconds would push
  // the count above two.
  SettledSeconds(10);
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 2u);
  EXPECT_EQ(service_->Requests(PromoService::kDisplay).size(), 1u);
  // Reports say nothing of their failures.
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

TEST_F(MoreGameViews, ASecondClientTakesOverTheHandlersInsteadOfDoublingThem) {
  MoreGameViewNative* view = Show(Ad("Native", Material(Json::array())));
  ASSERT_TRUE(view);
  // The handlers are shared by all views. If the second manager added its own beside the first
  // one's, the single click below would open the address twice and send two reports.
  GameObject::Create("second")->AddComponent<MoreGameManager>();
  view->Present();
  Settle();
  EXPECT_EQ(engine::Device::Current().openedUrls.size(), 1u);
  EXPECT_EQ(service_->Requests(PromoService::kClick).size(), 1u);
}

}  // namespace
}  // namespace promotest
