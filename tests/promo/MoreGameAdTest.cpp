// Reading the service's ad objects, the media cache names and the checks on
// what the service names.
#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "promo/FileRes.h"
#include "promo/MoreGameAdFormatInfo.h"
#include "promo/MoreGameAdReader.h"
#include "promo/MoreGameFormat.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameMaterial.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameText.h"
#include "support/EngineTest.h"

namespace promotest {
namespace {

using engine::Json;
using Reader = MoreGameAdReader;

// Tests start from BaseMaterial(), which holds just the keys a material cannot be read without,
// and add or break one thing at a time.
class MoreGameAd : public testsupport::EngineTest {
 protected:
  static Json Ref(const std::string& url, const std::string& hash) { return {{"url", url}, {"hash", hash}}; }
  static Json BaseMaterial() { return {{"adId", 7}, {"title", "T"}, {"description", "D"}}; }
  // Gives the reader's message, or an empty string when the material was accepted. A search for
  // the expected words in an empty string fails, so a wrongly accepted material fails its test
  // too. Exceptions of another type pass through.
  static std::string ReadError(const Json& material) {
    try {
      MoreGameMaterial m(material);
    } catch (const Reader::Error& e) {
      return e.what();
    }
    return "";
  }
  // Presence is what counts for a cached file, so one byte will do. The folder must already exist,
  // since the stream does not create it.
  void Touch(const std::string& path) { std::ofstream(path) << "x"; }
};

// A value may be a name in any case, a number, or a number written as text: 2 and "2" both give
// RewardVideo. Unknown names, numbers out of range, null and objects throw instead of falling back
// to a default.
TEST_F(MoreGameAd, EnumsReadByNameInAnyCaseOrByNumber) {
  for (const Json& v : {Json("RewardVideo"), Json("rewardvideo"), Json("REWARDVIDEO"), Json(2), Json("2")})
    EXPECT_EQ(Reader::Enum<MoreGameFormat>(v, "adFormat"), MoreGameFormat::RewardVideo) << v.dump();
  EXPECT_EQ(Reader::Enum<MoreGameTargetType>(Json("downloadable_app"), "targetType"),
            MoreGameTargetType::Downloadable_App);
  for (const Json& v : {Json("Banner"), Json(9), Json(nullptr), Json::object()})
    EXPECT_THROW(Reader::Enum<MoreGameFormat>(v, "adFormat"), Reader::Error) << v.dump();
}

// Covers optional parts left out, values accepted in a second form, and errors that name the full
// path of the key at fault.
TEST_F(MoreGameAd, MaterialFollowsTheReadingRules) {
  Json m = BaseMaterial();
  // An id may come as text, and this one needs more than 32 bits.
  m["adId"] = "12345678901234";
  // An empty hash means no video, even though an address is given; a hash without an address is an
  // error, as the first broken case shows.
  m["videoHash"] = "";
  m["videoUrl"] = "https://cdn.example/clip.mp4";
  m["ending"] = {{"background", Ref("https://cdn.example/end.jpg", "e1")}};
  // A numeric hash is accepted in the image list and becomes the name 77.png, while the same kind
  // of value in the icon is refused below.
  m["images"] = Json::array({{{"url", "https://cdn.example/a.png"}, {"hash", 77}}});
  const MoreGameMaterial read(m);
  EXPECT_EQ(read.adId, 12345678901234);
  EXPECT_FALSE(read.video);
  EXPECT_EQ(read.endingStar, 0);
  EXPECT_FALSE(read.endingComments);
  ASSERT_TRUE(read.endingBackground);
  ASSERT_EQ(read.images.size(), 1u);
  EXPECT_EQ(std::filesystem::path(read.images[0].diskPath).filename(), "77.png");
  EXPECT_FALSE(read.buttonTextInitial);

  const MoreGameMaterial bare(BaseMaterial());
  EXPECT_FALSE(bare.endingBackground);
  EXPECT_FALSE(bare.icon);
  EXPECT_TRUE(bare.images.empty());

  struct Case {
    const char* key;
    Json value;
    const char* named;
  };
  // Each row spoils a single key of a valid material. Nested keys are named from the root, as in
  // material.buttonText.completed, and nine images are one above the limit.
  const Case broken[] = {
      {"videoHash", "v1", "material.videoUrl is missing"},
      {"buttonText", {{"initial", "Get"}, {"downloading", "..."}}, "material.buttonText.completed is missing"},
      {"ending", {{"background", Ref("https://cdn.example/e.png", "e")}, {"star", "lots"}}, "material.ending.star"},
      {"icon", {{"url", "https://cdn.example/i.png"}, {"hash", 5}}, "material.icon.hash is not a string"},
      {"adId", "12x", "material.adId"},
      {"images", "a.png", "material.images is not a list"},
      {"images", Json(std::vector<Json>(9, Ref("https://cdn.example/a.png", "a"))),
       "material.images names more than 8 images"},
  };
  for (const Case& c : broken) {
    // A fresh copy for each row, so that an earlier fault cannot be the one reported.
    Json bad = BaseMaterial();
    bad[c.key] = c.value;
    EXPECT_NE(ReadError(bad).find(c.named), std::string::npos) << c.key << ": " << ReadError(bad);
  }
  Json noTitle = BaseMaterial();
  noTitle.erase("title");
  EXPECT_EQ(ReadError(noTitle), "material.title is missing");
}

// The extension runs from the last dot to the end of the address, query included, so x.png?v=3
// with hash h gives h.png?v=3. It is dropped when a slash follows that dot, as in v1.2/file, or
// when nothing follows it.
TEST_F(MoreGameAd, CacheNamesTakeTheHashAndTheUrlsLastExtension) {
  struct Case {
    const char* url;
    const char* hash;
    const char* name;
  };
  const Case cases[] = {
      {"https://cdn.example/media/clip.mp4", "a1b2", "a1b2.mp4"},
      {"https://cdn.example/v1.2/file", "f00d", "f00d"},
      {"https://cdn.example/x.png?v=3", "h", "h.png?v=3"},
      {"https://cdn.example/x.", "h", "h"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileRes::CacheName(c.url, c.hash), c.name) << c.url;
  const FileRes file("https://cdn.example/media/clip.mp4", "a1b2");
  // The name is appended directly, so the folder path has to end in its separator.
  EXPECT_EQ(file.diskPath, *MoreGameManager::moreGamePath() + "a1b2.mp4");
  EXPECT_TRUE(std::filesystem::is_directory(dataDir_ / "data" / "MoreGame"));
}

// Hashes become file names and addresses are fetched, so both are checked while the material is
// read. FileRes checks the hash on its own as well and throws std::invalid_argument.
TEST_F(MoreGameAd, NamesAndAddressesThatCouldEscapeOrSurpriseAreRefused) {
  // The explicit length 3 keeps the zero byte in the string; without it the text would end at "a"
  // and be a valid name.
  const std::string hashes[] = {"../escape",          "a/b", "a\\b", "", ".", "..", std::string("a\0b", 3), "a\nb",
                                std::string(300, 'h')};
  for (const std::string& hash : hashes) {
    Json m = BaseMaterial();
    m["icon"] = Ref("https://cdn.example/icon", hash);
    EXPECT_NE(ReadError(m).find("not a safe file name"), std::string::npos) << Json(hash).dump();
    EXPECT_THROW(FileRes("https://cdn.example/icon", hash), std::invalid_argument);
  }
  Json dotted = BaseMaterial();
  dotted["icon"] = Ref("https://cdn.example/x.png/../../y", "h");
  EXPECT_NO_THROW(MoreGameMaterial{dotted});  // the slash after the dot drops the extension
  // Plain http would let any host on the way hand over the files.
  for (const char* url : {"file:///etc/passwd", "ftp://cdn.example/a.png", "javascript:alert(1)",
                          "https://cdn.example/a b.png", "http://cdn.example/a.png"}) {
    Json m = BaseMaterial();
    // The hash is valid here, so only the address can be the reason for the refusal.
    m["icon"] = Ref(url, "h");
    EXPECT_NE(ReadError(m).find("not an https address"), std::string::npos) << url;
  }
  // Neither the refused materials nor the accepted one may leave a file behind: reading only works
  // out paths.
  EXPECT_TRUE(std::filesystem::is_empty(dataDir_ / "data" / "MoreGame"));
}

// The order decides what is fetched first.
TEST_F(MoreGameAd, TheFirstMissingFileIsTheVideoThenImagesThenEndingThenIcon) {
  Json m = BaseMaterial();
  m["videoHash"] = "v";
  m["videoUrl"] = "https://cdn.example/v.mp4";
  m["images"] = {Ref("https://cdn.example/1.png", "i1"), Ref("https://cdn.example/2.png", "i2")};
  m["ending"] = {{"background", Ref("https://cdn.example/e.png", "e")}};
  m["icon"] = Ref("https://cdn.example/i.png", "ic");
  const MoreGameMaterial material(m);
  std::vector<std::string> order;
  // Each pass creates the file just reported, so the next call moves on to the one after it; null
  // ends the loop once all five are there.
  while (const FileRes* missing = material.GetMissingRes()) {
    order.push_back(std::filesystem::path(missing->diskPath).filename().string());
    Touch(missing->diskPath);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"v.mp4", "i1.png", "i2.png", "e.png", "ic.png"}));

  // With the second image and the icon gone again, the image is reported first. The answer comes
  // from the disk at each call, not from a remembered position.
  std::filesystem::remove(material.images[1].diskPath);
  std::filesystem::remove(material.icon->diskPath);
  EXPECT_EQ(material.GetMissingRes()->diskPath, material.images[1].diskPath);
}

// An empty object is valid and leaves the defaults in place, while a key that is present must have
// the right type.
TEST_F(MoreGameAd, FormatInfoKeepsDefaultsForAbsentKeys) {
  const MoreGameAdFormatInfo empty(Json::object());
  EXPECT_EQ(empty.creativeType, MoreGameAdFormatInfo::CreativeType::none);
  EXPECT_EQ(empty.duration, 0);
  EXPECT_FALSE(empty.closeTips);
  EXPECT_EQ(empty.aspectRatio, engine::VideoAspectRatio::FitInside);

  const MoreGameAdFormatInfo info(
      {{"creativeType", 1}, {"closableDelay", -1}, {"aspectRatio", "fitoutside"}, {"skipTips", "Skip {0}"}});
  EXPECT_EQ(info.creativeType, MoreGameAdFormatInfo::CreativeType::mintegral);
  // -1 is a legal value for this delay and is kept as it is.
  EXPECT_EQ(info.closableDelay, -1);
  EXPECT_EQ(info.aspectRatio, engine::VideoAspectRatio::FitOutside);
  EXPECT_EQ(info.skipTips, "Skip {0}");

  // Unlike enums, a number given as text is refused here, and so are fractions, 1e12, a number for
  // a text, an unknown ratio name and a list in place of the object.
  for (const Json& bad : {Json({{"duration", "5"}}), Json({{"duration", 5.5}}), Json({{"duration", 1e12}}),
                          Json({{"closeTips", 3}}), Json({{"aspectRatio", "Zoom"}}), Json::array()})
    EXPECT_THROW(MoreGameAdFormatInfo{bad}, Reader::Error) << bad.dump();
}

// The service's numbers held to their sense: no wait of an ad runs past an
// hour or below 0, and no score shows more than five stars (its text stays
// short), each said with the key it came in.
TEST_F(MoreGameAd, NumbersOutsideTheirSenseAreHeldToItAndSaidWithTheirKey) {
  const struct {
    const char* key;
    Json value;
    // A pointer to member lets one loop check a different field in each row.
    int MoreGameAdFormatInfo::*field;
    int held;
  } delays[] = {
      {"duration", 2147483647, &MoreGameAdFormatInfo::duration, 3600},
      {"duration", -5, &MoreGameAdFormatInfo::duration, 0},
      {"autoCloseDelay", 9223372036854775807LL, &MoreGameAdFormatInfo::autoCloseDelay, 3600},
      {"closableDelay", -100, &MoreGameAdFormatInfo::closableDelay, -1},
      {"rewardDelay", -2147483648LL, &MoreGameAdFormatInfo::rewardDelay, 0},
      {"cardDelay", 18446744073709551615ULL, &MoreGameAdFormatInfo::cardDelay, 3600},
  };
  // The rows reach both ends of the 64-bit range. The largest unsigned value must be held to 3600;
  // read as signed it would be -1 and end up at the lower bound. closableDelay alone has -1 as its
  // lower bound, so -100 becomes -1 and not 0.
  for (const auto& c : delays) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    // Cleared for each row, or the warning of an earlier one with the same key would satisfy the
    // check.
    log_->Clear();
    const MoreGameAdFormatInfo info(Json{{c.key, c.value}});
    EXPECT_EQ(info.*c.field, c.held);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, std::string("promotion adFormatInfo.") + c.key + ": "));
  }
  // Stars arrive as text: 1e300 is held to 5 and -1 to 0, while 4.5 is within range and stays.
  for (const auto& [star, held] : {std::pair{"1e300", 5.0}, std::pair{"-1", 0.0}, std::pair{"4.5", 4.5}}) {
    Json m = BaseMaterial();
    m["ending"] = {{"background", Ref("https://cdn.example/end.jpg", "e1")}, {"star", star}};
    log_->Clear();
    EXPECT_EQ(MoreGameMaterial(m).endingStar, held) << star;
    // Compares two truths: a warning is expected exactly when the value was changed, so 4.5 must
    // leave none.
    EXPECT_EQ(log_->Contains(engine::LogLevel::Warning, "promotion material.ending.star: "), held != 4.5) << star;
  }
}

// A store id needs at least two parts joined by single dots, and a part may not begin with a
// digit. Click addresses may be http or market links because they are only opened, whereas a
// package address must be https.
TEST_F(MoreGameAd, StoreIdsAndClickAddressesAreChecked) {
  for (const char* id : {"com.maker.game", "a.b", "com.maker_2.Game9"}) EXPECT_TRUE(MoreGameRules::IsStoreId(id)) << id;
  for (const char* id : {"", "game", "com..game", ".com.game", "com.game.", "com.1game", "com.game;rm", "com/game"})
    EXPECT_FALSE(MoreGameRules::IsStoreId(id)) << id;
  for (const char* url : {"https://maker.example/p", "http://maker.example", "market://details?id=com.a.b"})
    EXPECT_TRUE(MoreGameRules::IsClickUrl(url)) << url;
  for (const char* url : {"intent://x", "file:///sdcard/a", "https://maker.example/a\nb", "market:", ""})
    EXPECT_FALSE(MoreGameRules::IsClickUrl(url)) << url;
  EXPECT_TRUE(MoreGameRules::IsPackageUrl("https://cdn.example/a.apk"));
  EXPECT_FALSE(MoreGameRules::IsPackageUrl("http://cdn.example/a.apk"));
  // Line breaks become visible escapes, so a text from the service cannot spread over several log
  // lines.
  EXPECT_EQ(MoreGameRules::ForLog("a\nb\r\nc"), "a\\nb\\r\\nc");
}

// Plain replacement of the three characters {0}, wherever they occur, and no format syntax: {0:>9}
// stays as it is, and {{0}} becomes {3} because only its inner part matches.
TEST_F(MoreGameAd, ServiceTextsFillOnlyTheLiteralPlaceHolder) {
  EXPECT_EQ(MoreGameText::Fill("{0}s left", "5"), "5s left");
  EXPECT_EQ(MoreGameText::Fill("{0}/{0}", "2"), "2/2");
  EXPECT_EQ(MoreGameText::Fill("{1} {} {0:>9} {{0}}", "3"), "{1} {} {0:>9} {3}");
  EXPECT_EQ(MoreGameText::Fill("no place-holder", "3"), "no place-holder");
}

}  // namespace
}  // namespace promotest
