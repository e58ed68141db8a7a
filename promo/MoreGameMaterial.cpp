/*
 * Turns the service's "material" JSON object into typed fields, checking every media reference
 * before it becomes a FileRes. The constructor does all the reading and throws at the first
 * malformed member, so an object exists only when the whole material passed. Files() then fixes
 * one order over the media, and GetMissingRes() walks that order to name the next file to fetch.
 */
#include "promo/MoreGameMaterial.h"

#include "promo/MoreGameAdReader.h"
#include "promo/MoreGameRules.h"

namespace {

using Reader = MoreGameAdReader;

// A cached file: its URL must be https (plain http only to the loopback host) and its cache name must stay in the cache folder.
FileRes Media(const std::string& url, const std::string& hash, const std::string& where) {
  if (!MoreGameRules::IsMediaUrl(url)) throw Reader::Error(where + ".url is not an https address");
  // The check is on the cache name derived from URL and hash together, since that is the name used
  // in the cache folder, not the raw hash.
  if (!MoreGameRules::IsSafeFileName(FileRes::CacheName(url, hash)))
    throw Reader::Error(where + ".hash is not a safe file name");
  return FileRes(url, hash);
}

// {"url", "hash"}; `strings` asks both to be JSON strings, else they are read as text.
FileRes MediaReference(const engine::Json& ref, const std::string& where, bool strings) {
  const engine::Json& url = Reader::Required(ref, "url", where);
  const engine::Json& hash = Reader::Required(ref, "hash", where);
  return strings ? Media(Reader::String(url, where + ".url"), Reader::String(hash, where + ".hash"), where)
                 : Media(Reader::Text(url, where + ".url"), Reader::Text(hash, where + ".hash"), where);
}

}  // namespace

// Optional members that are absent leave the field defaults standing: empty optionals, no images,
// and 0 for the star.
MoreGameMaterial::MoreGameMaterial(const engine::Json& m) {
  const std::string where = "material";
  adId = Reader::Int64FromText(Reader::Required(m, "adId", where), "material.adId");
  title = Reader::Text(Reader::Required(m, "title", where), "material.title");
  description = Reader::Text(Reader::Required(m, "description", where), "material.description");
  // Once "buttonText" is present its three texts are all required, so the three fields are set
  // together or not at all.
  if (const engine::Json* b = Reader::Member(m, "buttonText", where)) {
    buttonTextInitial =
        Reader::String(Reader::Required(*b, "initial", "material.buttonText"), "material.buttonText.initial");
    buttonTextDownloading =
        Reader::String(Reader::Required(*b, "downloading", "material.buttonText"), "material.buttonText.downloading");
    buttonTextCompleted =
        Reader::String(Reader::Required(*b, "completed", "material.buttonText"), "material.buttonText.completed");
  }
  // An "ending" must name a background, while its star and comments may each be left out.
  if (const engine::Json* e = Reader::Member(m, "ending", where)) {
    endingBackground =
        MediaReference(Reader::Required(*e, "background", "material.ending"), "material.ending.background", true);
    if (const engine::Json* star = Reader::Member(*e, "star", "material.ending"))
      endingStar = Reader::DecimalFromText(*star, "material.ending.star", {0, 5});
    if (const engine::Json* comments = Reader::Member(*e, "comments", "material.ending"))
      endingComments = Reader::String(*comments, "material.ending.comments");
  }
  if (const engine::Json* i = Reader::Member(m, "icon", where)) icon = MediaReference(*i, "material.icon", true);
  // The hash decides whether the ad has a video. Absent or empty, "videoUrl" isn't even looked at;
  // otherwise "videoUrl" becomes required.
  if (const engine::Json* hash = Reader::Member(m, "videoHash", where)) {
    const std::string videoHash = Reader::Text(*hash, "material.videoHash");
    if (!videoHash.empty())
      video =
          Media(Reader::Text(Reader::Required(m, "videoUrl", where), "material.videoUrl"), videoHash, "material.video");
  }
  if (const engine::Json* list = Reader::Member(m, "images", where)) {
    if (!list->is_array()) throw Reader::Error("material.images is not a list");
    // Checked before any entry is read. Eight images pass; a ninth rejects the whole material
    // rather than being cut off.
    if (list->size() > MoreGameRules::kMaxImages)
      throw Reader::Error("material.images names more than " + std::to_string(MoreGameRules::kMaxImages) + " images");
    // The index goes into the error text, so a bad URL in the third entry is reported as
    // "material.images[2].url".
    for (size_t n = 0; n < list->size(); ++n)
      images.push_back(MediaReference((*list)[n], "material.images[" + std::to_string(n) + "]", false));
  }
}

// The pointers aim into this object's own fields, so they hold only while it lives and its media
// fields stay unchanged.
std::vector<const FileRes*> MoreGameMaterial::Files() const {
  std::vector<const FileRes*> files;
  if (video) files.push_back(&*video);
  for (const FileRes& image : images) files.push_back(&image);
  if (endingBackground) files.push_back(&*endingBackground);
  if (icon) files.push_back(&*icon);
  return files;
}

// Null also when the ad names no media. The list is a temporary, but the returned pointer aims at
// a field of this object and so outlives the loop.
const FileRes* MoreGameMaterial::GetMissingRes() const {
  for (const FileRes* file : Files())
    if (!file->Exist()) return file;
  return nullptr;
}
