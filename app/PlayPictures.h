#pragma once
// The scripted player's pictures: the screen as the player sees it
// (engine::ScreenPicture) at the moments a person would want to look, and a
// page for the run (index.html beside them) that shows them in order under
// their level and moment, each with the transcript lines that led to it,
// and the coverage report at the end.
//
// Moments: what the player asks for (each trigger), and what it watches for
// itself each frame: the home screen before each level (once its buttons
// have slid in; the player asks for it under a trial offer a level starts
// from), the weapon shop, each result screen and each revive popup once its
// panel has finished opening, every other popup the first time one of its
// name opens, each monster kind the first time one can be made out in the
// run, and the boss of each boss fight once it can (made out as the
// scripted player's aim judges it: whole on the screen, large enough and
// not hidden by the level; risen from its spawn, and no red flash of a hit
// on the hero over the screen).
// Files are named "NNN-levelLL-<moment>.png", NNN counting up from 001, each
// written whole through the folder's writer (never through a link, nor into
// a FIFO); those that could not be written are counted. Pictures of that
// naming an earlier, longer run left in the folder are kept, and said on
// the page and in the summary.
//
// Looking changes nothing in the game: pictures are drawn from what the
// scene holds, into textures of their own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/tables/MonsterType.h"
#include "engine/core/Ref.h"

class GameScene;
class PngWriter;
class PopupPanel;
namespace engine {
class FileStore;
class Texture;
}

class PlayPictures {
 public:
  // Pictures of width x height pixels in the folder; 0 takes the screen's size.
  PlayPictures(std::shared_ptr<const engine::FileStore> folder, int width, int height);
  ~PlayPictures();

  // A transcript line, shown under the next picture.
  void Note(const std::string& line);
  // Looks for the moments it watches; run before the player acts in a frame.
  void Frame(int32_t levelNumber);
  // The home screen now, unless it was taken before this level: for a level
  // that starts from a popup on it, which leaves it no moment of its own.
  void TakeHome(int32_t levelNumber);
  // A picture now, named by its level and moment.
  void Take(int32_t levelNumber, const std::string& moment);
  // Waits for the pictures' files, then writes index.html with the
  // coverage report at its end.
  void WritePage(const std::string& coverageReport);

  int taken() const { return static_cast<int>(pictures_.size()); }
  // Of those, the pictures that could not be written (known once the page is).
  int unwritten() const { return unwritten_; }
  bool pageWritten() const { return pageWritten_; }
  // What the folder holds of an earlier run's further pictures, which the
  // page does not list (known once the page is); empty when nothing.
  std::string EarlierNote() const;
  // The most pictures taken and not yet written at once, and the most memory they held.
  size_t mostInFlight() const;
  size_t mostBytesInFlight() const;

  // Told of each picture as it is taken, while the scene it shows is still
  // there; none: nobody. For a program that checks what the pictures show.
  using Observer = std::function<void(const std::string& file, const engine::Texture& picture)>;
  static void SetObserver(Observer observer);

 private:
  struct Picture {
    std::string file;
    int32_t level;
    std::string moment;
    std::vector<std::string> lines;  // since the picture before
  };
  void WatchPopups(int32_t levelNumber);
  void WatchMonsters(int32_t levelNumber, GameScene& scene);

  std::shared_ptr<const engine::FileStore> folder_;
  std::unique_ptr<PngWriter> writer_;
  int unwritten_ = 0;
  bool pageWritten_ = false;
  std::vector<std::string> earlier_;  // pictures' names in the folder this run did not take, in order
  int width_, height_;
  std::vector<Picture> pictures_;
  std::vector<std::string> pending_;  // lines since the last picture
  std::set<int32_t> homeTaken_;        // levels whose home screen was taken
  std::set<engine::Handle> seen_;      // scenes and popups already taken
  std::set<std::string> popupNames_;   // popups taken the first time their name opened
  int32_t popupCount_ = 0;             // the open popups when last searched
  float nextSearch_ = 0;               // unscaled time of the next search
  std::vector<engine::Ref<PopupPanel>> waiting_;  // found, not yet taken
  std::set<MonsterType> monsterKinds_;  // kinds already taken in view
  engine::Handle fight_;                 // the level the boss was looked for in
  std::string bossKey_;                  // its boss's monster row; empty: none, or taken
};
