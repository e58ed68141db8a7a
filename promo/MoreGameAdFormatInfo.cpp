#include "promo/MoreGameAdFormatInfo.h"

#include "promo/MoreGameAdReader.h"

namespace {

using Reader = MoreGameAdReader;

void ReadInteger(const engine::Json& info, const char* key, int& out) {
  if (const engine::Json* v = Reader::Member(info, key, "adFormatInfo"))
    out = Reader::Integer(*v, std::string("adFormatInfo.") + key);
}

void ReadString(const engine::Json& info, const char* key, std::optional<std::string>& out) {
  if (const engine::Json* v = Reader::Member(info, key, "adFormatInfo"))
    out = Reader::String(*v, std::string("adFormatInfo.") + key);
}

}  // namespace

MoreGameAdFormatInfo::MoreGameAdFormatInfo(const engine::Json& info) {
  if (const engine::Json* v = Reader::Member(info, "creativeType", "adFormatInfo")) {
    const int type = Reader::Integer(*v, "adFormatInfo.creativeType");
    creativeType = type == 1 ? CreativeType::mintegral : type == 2 ? CreativeType::admob : CreativeType::none;
  }
  ReadInteger(info, "duration", duration);
  ReadInteger(info, "autoCloseDelay", autoCloseDelay);
  ReadInteger(info, "closableDelay", closableDelay);
  ReadInteger(info, "rewardDelay", rewardDelay);
  ReadInteger(info, "cardDelay", cardDelay);
  ReadString(info, "closeTips", closeTips);
  ReadString(info, "skipTips", skipTips);
  ReadString(info, "completeTips", completeTips);
  ReadString(info, "jumpTips", jumpTips);
  ReadString(info, "adTitle", adTitle);
  if (const engine::Json* v = Reader::Member(info, "aspectRatio", "adFormatInfo")) {
    // The string form only: a number is not a name.
    Reader::String(*v, "adFormatInfo.aspectRatio");
    aspectRatio = Reader::Enum<engine::VideoAspectRatio>(*v, "adFormatInfo.aspectRatio");
  }
}
