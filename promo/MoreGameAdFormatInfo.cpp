/*
 * Builds an ad's format description from its JSON object in one pass of the constructor. A key
 * that is absent leaves the class default; one that is present must have the expected JSON type,
 * or the reader's Error leaves the constructor and no object comes to be. Integers that are merely
 * out of range do not throw: the reader holds them to the range given here.
 */
#include "promo/MoreGameAdFormatInfo.h"

#include <climits>

#include "promo/MoreGameAdReader.h"

namespace {

using Reader = MoreGameAdReader;

// The bare key finds the member; the prefixed one, such as adFormatInfo.duration, is what a
// warning or an Error shows.
void ReadInteger(const engine::Json& info, const char* key, int& out, const engine::ValueRange<int>& range) {
  if (const engine::Json* v = Reader::Member(info, key, "adFormatInfo"))
    out = Reader::Integer(*v, std::string("adFormatInfo.") + key, range);
}

// Seconds of an ad's own clock: an hour is past any ad.
constexpr engine::ValueRange<int> kSeconds{0, 3600};

void ReadString(const engine::Json& info, const char* key, std::optional<std::string>& out) {
  if (const engine::Json* v = Reader::Member(info, key, "adFormatInfo"))
    out = Reader::String(*v, std::string("adFormatInfo.") + key);
}

}  // namespace

MoreGameAdFormatInfo::MoreGameAdFormatInfo(const engine::Json& info) {
  if (const engine::Json* v = Reader::Member(info, "creativeType", "adFormatInfo")) {
    // Any number names a kind or none.
    const int type = Reader::Integer(*v, "adFormatInfo.creativeType", {INT_MIN, INT_MAX});
    // 1 gives mintegral and 2 admob; 0, 7 or -1 give none without an error.
    creativeType = type == 1 ? CreativeType::mintegral : type == 2 ? CreativeType::admob : CreativeType::none;
  }
  ReadInteger(info, "duration", duration, kSeconds);
  ReadInteger(info, "autoCloseDelay", autoCloseDelay, kSeconds);
  ReadInteger(info, "closableDelay", closableDelay, {-1, 3600});  // -1: no skip before the end
  ReadInteger(info, "rewardDelay", rewardDelay, kSeconds);
  ReadInteger(info, "cardDelay", cardDelay, kSeconds);
  ReadString(info, "closeTips", closeTips);
  ReadString(info, "skipTips", skipTips);
  ReadString(info, "completeTips", completeTips);
  ReadString(info, "jumpTips", jumpTips);
  ReadString(info, "adTitle", adTitle);
  if (const engine::Json* v = Reader::Member(info, "aspectRatio", "adFormatInfo")) {
    // The string form only: a number is not a name.
    Reader::String(*v, "adFormatInfo.aspectRatio");
    // Enum would take a JSON number too, so the String call before it is made only for its throw.
    aspectRatio = Reader::Enum<engine::VideoAspectRatio>(*v, "adFormatInfo.aspectRatio");
  }
}
