#include "app/PlayPictures.h"

#include "app/PngWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <utility>

#include "app/ScriptedAim.h"
#include "app/ScriptedHomeVisit.h"
#include "combat/Entity.h"
#include "combat/Monster.h"
#include "data/LevelManager.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenPicture.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "level/GameScene.h"
#include "level/GameSceneContinue.h"
#include "level/workflow/MonsterSpawn.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponScene.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A file name's part from an object's name: letters, digits and dashes.
std::string Slug(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
  return out;
}

// A scene's controller sits on one of its root objects; looking at the
// roots alone keeps the look cheap enough for every frame.
template <typename T>
T* FindOnRoots() {
  engine::Engine& engine = engine::Engine::Current();
  for (const auto& scene : engine.scenes())
    for (engine::GameObject* root : scene->rootObjects())
      if (root->activeSelf())
        if (T* found = root->GetComponent<T>()) return found;
  return nullptr;
}

std::vector<PopupPanel*> OpenPopups() {
  std::vector<PopupPanel*> out;
  engine::Engine& engine = engine::Engine::Current();
  auto collect = [&out](engine::GameObject* root) {
    if (!root->activeInHierarchy()) return;
    for (PopupPanel* popup : root->GetComponentsInChildren<PopupPanel>())
      if (popup->isActiveAndEnabled()) out.push_back(popup);
  };
  for (const auto& scene : engine.scenes())
    for (engine::GameObject* root : scene->rootObjects()) collect(root);
  for (engine::GameObject* root : engine.survivorScene()->rootObjects()) collect(root);
  return out;
}

// The boss of a level tagged as a boss fight: of the monster rows its
// spawns name, the one with the most hit points; empty for another level.
std::string BossKey(const GameScene& scene) {
  const Level* level = LevelManager::instance().level();
  if (!level || !level->template_ || level->template_->icon != "level_tag_boss") return {};
  std::string key;
  int32_t most = 0;
  for (const auto* spawn : scene.gameObject()->GetComponentsInChildren<BehaviorWorkflow::MonsterSpawn>(true))
    for (const std::string& name : spawn->pool)
      if (const auto row = MonsterTemplate::Tem(name); row && row->hp > most) {
        most = row->hp;
        key = row->key;
      }
  return key;
}

// How tall a monster must show, as a share of the screen's height, for its
// picture: enough to make out its shape and colour.
constexpr float kMonsterShare = 0.05f;

// The share of a monster's outline that must show: as good as all of it,
// not hidden behind the shots flying at it, paint, props or the screen's
// widgets. The looks are drawn at a fifth of the screen's side: at a tenth a
// small monster has too few pixels for nine tenths of them to be told apart.
constexpr float kMonsterShown = 0.9f;
constexpr int kLookScale = 5;

// The pixels of two pictures that differ, and whether one lies on the border.
struct Difference {
  int pixels = 0;
  bool onBorder = false;
};

Difference Compare(const engine::Texture& a, const engine::Texture& b) {
  Difference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.GetPixel(x, y) == b.GetPixel(x, y)) continue;
      ++d.pixels;
      d.onBorder = d.onBorder || x == 0 || y == 0 || x == a.width() - 1 || y == a.height() - 1;
    }
  return d;
}

// What the main camera alone draws, with or without the monster's renderers.
std::shared_ptr<engine::Texture> WorldLook(engine::Camera& camera, int width, int height) {
  auto look = std::make_shared<engine::RenderTexture>(width, height, 24, engine::TextureFormat::RGBA32);
  std::shared_ptr<engine::RenderTexture> own = std::move(camera.targetTexture);
  camera.targetTexture = look;
  camera.Render();
  camera.targetTexture = std::move(own);
  return look;
}

void SetEnabled(const std::vector<engine::Renderer*>& renderers, bool enabled) {
  for (engine::Renderer* renderer : renderers) renderer->SetEnabled(enabled);
}

// Whether a monster shows whole on the screen: off the picture's border, and
// nearly every pixel of its outline (what the camera draws of it with
// nothing else in the world) drawn on the screen as the player sees it (the
// pixels that change when its renderers are not drawn).
bool ShowsWhole(const Monster& monster) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const int width = std::max(engine::Screen::width() / kLookScale, 1);
  const int height = std::max(engine::Screen::height() / kLookScale, 1);
  std::vector<engine::Renderer*> own, others;
  for (engine::Renderer* renderer : monster.gameObject()->GetComponentsInChildren<engine::Renderer>())
    if (renderer->enabled()) own.push_back(renderer);
  const std::shared_ptr<engine::Texture> with = engine::ScreenPicture::Take(width, height);
  SetEnabled(own, false);
  const Difference shown = Compare(*with, *engine::ScreenPicture::Take(width, height));
  SetEnabled(own, true);
  if (shown.onBorder || shown.pixels == 0) return false;
  const auto collect = [&own, &others](engine::GameObject* root) {
    for (engine::Renderer* renderer : root->GetComponentsInChildren<engine::Renderer>())
      if (renderer->enabled() && std::find(own.begin(), own.end(), renderer) == own.end()) others.push_back(renderer);
  };
  engine::Engine& engine = engine::Engine::Current();
  for (const auto& scene : engine.scenes())
    for (engine::GameObject* root : scene->rootObjects()) collect(root);
  for (engine::GameObject* root : engine.survivorScene()->rootObjects()) collect(root);
  SetEnabled(others, false);
  const std::shared_ptr<engine::Texture> alone = WorldLook(*camera, width, height);
  SetEnabled(own, false);
  const Difference outline = Compare(*alone, *WorldLook(*camera, width, height));
  SetEnabled(own, true);
  SetEnabled(others, true);
  return static_cast<float>(shown.pixels) >= kMonsterShown * static_cast<float>(outline.pixels);
}

// The red flash of a hit on the hero covers the screen while it fades.
bool UnderFlash(GameScene& scene) {
  const engine::Image* flash = scene.cchurtEffect_Image();
  return flash && flash->isActiveAndEnabled() && flash->color().a > 0;
}

// Unscaled seconds between two searches for popups while some are open.
constexpr float kSearchInterval = 0.25f;

// Threads that encode the pictures while the game plays on.
constexpr size_t kWriters = 3;

PlayPictures::Observer& TheObserver() {
  static PlayPictures::Observer observer;
  return observer;
}

}  // namespace

void PlayPictures::SetObserver(Observer observer) { TheObserver() = std::move(observer); }

std::string PlayPictures::EarlierNote() const {
  if (earlier_.empty()) return {};
  return fmt::format("the folder also holds {} picture{} of an earlier run ({}), not on this page and kept",
                     earlier_.size(), earlier_.size() == 1 ? "" : "s",
                     earlier_.size() == 1 ? earlier_.front() : earlier_.front() + " to " + earlier_.back());
}

PlayPictures::PlayPictures(std::shared_ptr<const engine::FileStore> folder, int width, int height)
    : folder_(std::move(folder)),
      writer_(std::make_unique<PngWriter>(*folder_, kWriters)),
      width_(width),
      height_(height) {}

PlayPictures::~PlayPictures() = default;

size_t PlayPictures::mostInFlight() const { return writer_->mostInFlight(); }

size_t PlayPictures::mostBytesInFlight() const { return writer_->mostBytesInFlight(); }

void PlayPictures::Note(const std::string& line) { pending_.push_back(line); }

void PlayPictures::Frame(int32_t levelNumber) {
  if (auto* shop = FindOnRoots<WeaponScene>()) {
    // Once its back button has slid in.
    if (!seen_.count(shop->handle()) && !engine::Tweens::IsSettling(shop->ccCanvas())) {
      seen_.insert(shop->handle());
      Take(levelNumber, "shop");
    }
  } else if (auto* scene = FindOnRoots<GameScene>();
             scene && !scene->mIsGamePlay && PopupPanel::sPopupCount == 0 && !ScriptedHomeVisit::Sliding(*scene)) {
    TakeHome(levelNumber);
  }
  if (PopupPanel::sPopupCount > 0)
    WatchPopups(levelNumber);
  else
    popupCount_ = 0;
  if (auto* scene = FindOnRoots<GameScene>(); scene && scene->mIsGamePlay) WatchMonsters(levelNumber, *scene);
}

void PlayPictures::TakeHome(int32_t levelNumber) {
  if (homeTaken_.insert(levelNumber).second) Take(levelNumber, "home");
}

void PlayPictures::WatchMonsters(int32_t levelNumber, GameScene& scene) {
  // Each try of a level is a scene of its own, and a fight of its own.
  if (scene.handle() != fight_) {
    fight_ = scene.handle();
    bossKey_ = BossKey(scene);
  }
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || (bossKey_.empty() && monsterKinds_.size() >= TableEnum<MonsterType>::names.size()) ||
      UnderFlash(scene))
    return;
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    const auto* monster = dynamic_cast<const Monster*>(ref.Get());
    if (!monster || monster->hp() <= 0 || !monster->gameObject()->activeInHierarchy()) continue;
    const auto& row = monster->template_();
    if (!row || row->type == MonsterType::None) continue;
    const bool boss = !bossKey_.empty() && row->key == bossKey_;
    if ((!boss && monsterKinds_.count(row->type)) || !monster->risen() ||
        !ScriptedAim::MakesOut(*camera, *monster, kMonsterShare) ||
        !ShowsWhole(*monster))
      continue;
    // The boss's picture shows its kind too.
    monsterKinds_.insert(row->type);
    if (boss) bossKey_.clear();
    Take(levelNumber, std::string(boss ? "boss-" : "monster-") +
                          std::string(TableEnum<MonsterType>::names[static_cast<size_t>(row->type)]));
    return;  // one a frame: another in view is taken in the next
  }
}

void PlayPictures::WatchPopups(int32_t levelNumber) {
  // The hierarchy is searched when the count of popups changes, and a few
  // times a second for a popup made as another went; the popups found wait
  // here until they have opened.
  if (PopupPanel::sPopupCount != popupCount_ || engine::Time::unscaledTime() >= nextSearch_) {
    popupCount_ = PopupPanel::sPopupCount;
    nextSearch_ = engine::Time::unscaledTime() + kSearchInterval;
    waiting_.clear();
    for (PopupPanel* popup : OpenPopups())
      if (!seen_.count(popup->handle())) waiting_.emplace_back(popup);
  }
  for (const engine::Ref<PopupPanel>& ref : waiting_) {
    PopupPanel* popup = ref.Get();
    if (!popup || !popup->isActiveAndEnabled()) continue;
    const std::string& name = popup->gameObject()->name();
    std::string moment;
    if (popup->GetComponent<GameSceneResult>())
      moment = "result-won";
    else if (popup->GetComponent<GameSceneBonusResult>())
      moment = "result-bonus";
    else if (popup->GetComponent<GameSceneContinue>())
      moment = "fall-revive-popup";
    else if (popupNames_.count(name))
      continue;
    else
      moment = "popup-" + Slug(name);
    if (seen_.count(popup->handle()) || !popup->opened()) continue;
    seen_.insert(popup->handle());
    popupNames_.insert(name);
    Take(levelNumber, moment);
  }
}

void PlayPictures::Take(int32_t levelNumber, const std::string& moment) {
  const int width = width_ > 0 ? width_ : engine::Screen::width();
  const int height = height_ > 0 ? height_ : engine::Screen::height();
  Picture entry{fmt::format("{:03}-level{:02}-{}.png", pictures_.size() + 1, levelNumber, moment), levelNumber, moment,
                std::move(pending_)};
  pending_.clear();
  writer_->Write(entry.file, [&]() -> std::shared_ptr<const engine::Texture> {
    const std::shared_ptr<engine::Texture> picture = engine::ScreenPicture::Take(width, height);
    if (TheObserver()) TheObserver()(entry.file, *picture);
    return picture;
  });
  pictures_.push_back(std::move(entry));
}

void PlayPictures::WritePage(const std::string& coverageReport) {
  unwritten_ = writer_->Finish();
  // An earlier, longer run's further pictures are the user's to keep; the page says they are not its own.
  static const std::regex kPictureName(R"(\d{3,}-level\d+-.+\.png)");
  std::set<std::string> own;
  for (const Picture& p : pictures_) own.insert(p.file);
  earlier_.clear();
  for (const engine::StoreEntry& entry : folder_->Folder("").List())
    if (!own.count(entry.name) && std::regex_match(entry.name, kPictureName)) earlier_.push_back(entry.name);
  std::sort(earlier_.begin(), earlier_.end());
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>The run in pictures</title>\n"
      "<style>\nbody { font-family: sans-serif; margin: 2em; background: #f4f4f4; }\n"
      "figure { display: inline-block; vertical-align: top; margin: 0 1em 1.5em 0; width: 360px; }\n"
      "img { width: 360px; border: 1px solid #999; }\n"
      "pre { white-space: pre-wrap; font-size: 11px; background: #fff; padding: 0.5em; max-height: 16em; overflow: auto; }\n"
      "</style>\n</head>\n<body>\n<h1>The run in pictures</h1>\n";
  page += fmt::format("<p>{} pictures, in the order they were taken.</p>\n", pictures_.size());
  if (!earlier_.empty())
    page += fmt::format("<p>{}</p>\n", Escaped(EarlierNote()));
  int32_t level = -1;
  for (const Picture& p : pictures_) {
    if (p.level != level) {
      level = p.level;
      page += fmt::format("<h2 id=\"level{0}\">Level {0}</h2>\n", level);
    }
    page += fmt::format("<figure>\n<figcaption>{}</figcaption>\n<a href=\"{}\"><img src=\"{}\" alt=\"{}\"></a>\n",
                        Escaped(p.moment), Escaped(p.file), Escaped(p.file), Escaped(p.moment));
    if (!p.lines.empty()) {
      page += "<pre>";
      for (const std::string& line : p.lines) page += Escaped(line) + "\n";
      page += "</pre>\n";
    }
    page += "</figure>\n";
  }
  page += "<h2 id=\"coverage\">Coverage</h2>\n<pre>" + Escaped(coverageReport) + "</pre>\n</body>\n</html>\n";
  pageWritten_ = folder_->WriteText("index.html", page);
}
