#include "app/ScriptedPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "combat/Entity.h"
#include "combat/InteractiveBattery.h"
#include "combat/InteractiveMovementPlatform.h"
#include "combat/InteractiveSwitchTrigger.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Input.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "level/GameScene.h"
#include "level/GameSceneContinue.h"
#include "level/GameSceneSkillButton.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"
#include "shell/TovUtils.h"
#include "shop/BatteryUpgradePanel.h"
#include "shop/MechaConfirmPanel.h"

namespace {

// The finger is put down again at the centre once it has wandered this far
// (a share of the screen width), so it never rests in an edge-turning zone.
constexpr float kFingerReach = 0.2f;
// Pixels of drag per pixel of aim error, and at most per frame.
constexpr float kAimGain = 0.25f;
constexpr float kMaxDragPerFrame = 24;
// A popup button is tapped at most this often (unscaled seconds), so that
// its pop-in and the answer of a tap have time to show.
constexpr float kTapInterval = 0.5f;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 180;

engine::Transform* FindChild(engine::Transform* parent, std::string_view name) {
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (child->gameObject()->name() == name) return child;
    if (engine::Transform* below = FindChild(child, name)) return below;
  }
  return nullptr;
}

// How much the level needs an entity shot, lowest first: monsters; then
// what the script waits on (a woken switch, a turret held by an enemy gunner,
// the platform the hero rides); then props that break. None: not a target.
std::optional<int> Urgency(const Entity& entity, const Player& hero) {
  switch (entity.type()) {
    case Entity::Type::monster:
      return entity.hp() > 0 ? std::optional(0) : std::nullopt;
    case Entity::Type::obstacle:
    case Entity::Type::hiddenProps:
      return entity.hp() > 0 ? std::optional(2) : std::nullopt;
    default:
      break;
  }
  if (const auto* button = dynamic_cast<const InteractiveSwitchTrigger*>(&entity))
    return button->state() == InteractiveSwitchTrigger::State::wake ? std::optional(1) : std::nullopt;
  if (const auto* turret = dynamic_cast<const InteractiveBattery*>(&entity))
    return !turret->playerCanSit() && entity.gameObject()->activeInHierarchy() ? std::optional(1) : std::nullopt;
  if (const auto* platform = dynamic_cast<const InteractiveMovementPlatform*>(&entity))
    return platform->state() != InteractiveMovementPlatform::State::reached &&
                   hero.transform()->parent() == platform->transform()
               ? std::optional(1)
               : std::nullopt;
  return std::nullopt;
}

// Where the crosshair goes: the middle of what a shot can hit, since an
// entity's own point may lie on the ground under it.
engine::Vector3 AimPoint(const Entity& entity) {
  const auto* collider = entity.gameObject()->GetComponentInChildren<engine::Collider>();
  return collider ? collider->bounds().center : entity.center();
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(Options options, std::FILE* out) : options_(std::move(options)), out_(out) {}

ScriptedPlayer::~ScriptedPlayer() {
  for (const engine::Ref<Entity>& ref : Entity::entities)
    if (Entity* entity = ref.Get()) entity->onDestroyed.Remove(this);
}

std::string ScriptedPlayer::RealTime(double seconds) { return fmt::format("({:.2f} s real)", seconds); }

engine::Vector2 ScriptedPlayer::ScreenCentre() {
  return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

void ScriptedPlayer::Line(const std::string& text) const {
  fmt::print(out_, "[{:8.2f}s] {}\n", engine::Time::time(), text);
}

void ScriptedPlayer::Frame(double wallSeconds) {
  if (finished() || failed_) return;
  if (LoadingScene::Loading) {
    ReleaseFinger();
    return;
  }
  engine::GameObject* sceneObject = engine::GameObject::Find("GameScene");
  GameScene* scene = sceneObject ? sceneObject->GetComponent<GameScene>() : nullptr;
  if (!scene) {
    if (homeVisit_.Frame(nullptr)) ReleaseFinger();
    return;
  }
  if (scene != scene_.Get() && homeVisit_.ReturnFromShop()) scene_ = scene;
  if (scene != scene_.Get()) {
    if (inLevel_) EndLevel(wallSeconds);
    if (finished()) return;
    BeginLevel(scene, wallSeconds);
  }
  Observe(scene);
  if (engine::Time::time() - level_.startGameTime > kLevelSeconds) {
    engine::Log::Error("level {} did not end within {} s of game time", level_.index + 1, kLevelSeconds);
    failed_ = true;
    return;
  }
  if (!scene->mIsGamePlay && homeVisit_.Frame(scene)) return;
  if (AnswerPopup(scene)) {
    ReleaseFinger();
    return;
  }
  if (!scene->mIsGamePlay) {
    // The first touch starts the level.
    PressFinger(ScreenCentre());
    return;
  }
  if (UseSkill(scene)) return;
  Aim(scene);
}

void ScriptedPlayer::BeginLevel(GameScene* scene, double wallSeconds) {
  scene_ = scene;
  trigger_ = nullptr;
  if (options_.levels == 0) {
    const LevelManager& levels = LevelManager::instance();
    options_.levels = static_cast<int>(levels.levels().size() + levels.loopLevels().size());
  }
  seen_.clear();
  killed_.clear();
  fingerDown_ = false;
  level_ = {};
  level_.index = LevelManager::instance().levelIndex();
  level_.startGameTime = engine::Time::time();
  level_.startWallSeconds = wallSeconds;
  level_.startCoins = coins_ = GameManager::coin();
  level_.startGems = gems_ = GameManager::gem();
  inLevel_ = true;
  const std::string map = scene->mLevelTemplate ? scene->mLevelTemplate->mapResPath : std::string("none");
  Line(fmt::format("level {}: map {}, coins {}, gems {}", level_.index + 1, map, coins_, gems_));
}

void ScriptedPlayer::EndLevel(double wallSeconds) {
  inLevel_ = false;
  const float gameSeconds = engine::Time::time() - level_.startGameTime;
  Line(fmt::format("level {} left: {}, {} spawned, {} killed, {} revives, coins {:+}, gems {:+}, {:.2f} s of game time "
                   "{}",
                   level_.index + 1, level_.resultShown ? "won" : "not won", level_.spawns, level_.kills,
                   level_.revives, GameManager::coin() - level_.startCoins, GameManager::gem() - level_.startGems,
                   gameSeconds, RealTime(wallSeconds - level_.startWallSeconds)));
  if (!level_.resultShown) return;
  ++levelsDone_;
  // Nothing but the result's plain reward pays between its showing and the next level.
  const int32_t paid = GameManager::coin() - level_.coinsAtResult;
  if (paid != level_.rewardShown)
    engine::Log::Error("level {}: the result paid {} coins but showed {}", level_.index + 1, paid, level_.rewardShown);
}

void ScriptedPlayer::Observe(GameScene* scene) {
  if (scene->mIsGamePlay) {
    BehaviorWorkflow::Trigger* active = BehaviorWorkflow::Runtime::instance()->active.Get();
    if (active && active != trigger_.Get()) {
      trigger_ = active;
      Line(fmt::format("trigger {} entered", active->gameObject()->name()));
      Picture("trigger-" + active->gameObject()->name());
    }
  }
  ObserveEntities();
  ObserveBalances();
}

void ScriptedPlayer::ObserveEntities() {
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    Entity* entity = ref.Get();
    if (!entity || entity->type() != Entity::Type::monster) continue;
    if (seen_.insert(Key(*entity)).second) {
      ++level_.spawns;
      Line(fmt::format("spawned {} ({} hp)", entity->gameObject()->name(), entity->hp()));
      // A monster may die and go within one frame, between two looks.
      entity->onDestroyed.Add(this, [this](Entity* gone) { NoteKill(*gone); });
    }
    NoteKill(*entity);
  }
}

void ScriptedPlayer::NoteKill(const Entity& monster) {
  if (monster.hp() > 0 || !killed_.insert(Key(monster)).second) return;
  ++level_.kills;
  Line(fmt::format("killed {}", monster.gameObject()->name()));
}

uint64_t ScriptedPlayer::Key(const Entity& entity) {
  const engine::Handle h = entity.handle();
  return static_cast<uint64_t>(h.index) << 32 | h.generation;
}

void ScriptedPlayer::ObserveBalances() {
  const int32_t coins = GameManager::coin();
  const int32_t gems = GameManager::gem();
  if (coins != coins_) Line(fmt::format("coins {:+} = {}", coins - coins_, coins));
  if (gems != gems_) Line(fmt::format("gems {:+} = {}", gems - gems_, gems));
  coins_ = coins;
  gems_ = gems;
}

bool ScriptedPlayer::AnswerPopup(GameScene* scene) {
  engine::Transform* layer = scene->ccPopupLayer() ? scene->ccPopupLayerTransform() : nullptr;
  if (!layer) return false;
  // The popup made last is on top.
  for (int i = layer->childCount() - 1; i >= 0; --i) {
    engine::Transform* popup = layer->GetChild(i);
    engine::GameObject* object = popup->gameObject();
    if (!object->activeInHierarchy() || !object->GetComponent<PopupPanel>()) continue;
    if (auto* result = object->GetComponent<GameSceneResult>()) {
      if (!level_.resultShown) {
        level_.resultShown = true;
        level_.rewardShown = result->mRewardCount;
        level_.coinsAtResult = GameManager::coin();
        Line(fmt::format("result: level won, reward {} coins", result->mRewardCount));
        Picture("result");
      }
      TapButton(popup, "nothanks");
    } else if (auto* bonus = object->GetComponent<GameSceneBonusResult>()) {
      if (!level_.resultShown) {
        level_.resultShown = true;
        level_.rewardShown = bonus->mGoldRewardCount;
        level_.coinsAtResult = GameManager::coin();
        Line(fmt::format("result: bonus level won, reward {} coins and {} gems", bonus->mGoldRewardCount,
                         bonus->mGemRewardCount));
        Picture("result");
      }
      TapButton(popup, "nothanks");
    } else if (object->GetComponent<GameSceneContinue>()) {
      const bool revive = level_.revives == 0;
      if (TapButton(popup, revive ? "revive" : "nothanks")) {
        if (revive) ++level_.revives;
        Line(revive ? "the hero fell: revive" : "the hero fell again: no thanks");
      }
    } else if (object->GetComponent<BatteryUpgradePanel>() || object->GetComponent<MechaConfirmPanel>()) {
      // Taken once: the offer stays open while its video plays.
      if (object != offerTaken_.Get() && (TapButton(popup, "getfree") || TapButton(popup, "noadsGet"))) {
        offerTaken_ = object;
        Line("offer taken: " + object->name());
      }
    } else if (TapButton(popup, "nothanks") || TapButton(popup, "close")) {
      Line("popup closed: " + object->name());
    }
    return true;
  }
  return false;
}

bool ScriptedPlayer::TapButton(engine::Transform* popup, const char* buttonName) {
  if (engine::Time::unscaledTime() < nextTapTime_) return false;
  engine::Transform* button = FindChild(popup, buttonName);
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  // Still popping in: a tap on a shrunken button may miss it.
  if (button->lossyScale().x < 0.99f) return false;
  nextTapTime_ = engine::Time::unscaledTime() + kTapInterval;
  return engine::Input::Click(button->gameObject());
}

bool ScriptedPlayer::UseSkill(GameScene* scene) {
  GameSceneSkillButton* button = scene->mSkillButton.Get();
  if (!button || button->state() != GameSceneSkillButton::State::fullEnergy) return false;
  if (!button->gameObject()->activeInHierarchy()) return false;
  // One finger: lift it, tap the button, and put it down again next frame.
  ReleaseFinger();
  if (engine::Input::Click(button->gameObject())) Line("skill used");
  return true;
}

Entity* ScriptedPlayer::NearestTarget(bool inView) const {
  engine::Camera* camera = engine::Camera::main();
  const Player* hero = Player::active();
  if (!camera || !hero) return nullptr;
  const engine::Vector3 from = hero->transform()->position();
  Entity* best = nullptr;
  std::pair<int, float> bestRank{std::numeric_limits<int>::max(), 0.0f};
  for (const engine::Ref<Entity>& ref : Entity::entities) {
    Entity* entity = ref.Get();
    if (!entity || entity == hero) continue;
    const std::optional<int> urgency = Urgency(*entity, *hero);
    if (!urgency || (inView && camera->WorldToScreenPoint(AimPoint(*entity)).z <= 0)) continue;
    const std::pair<int, float> rank{*urgency, glm::distance(from, AimPoint(*entity))};
    if (!best || rank < bestRank) {
      bestRank = rank;
      best = entity;
    }
  }
  return best;
}

void ScriptedPlayer::Aim(GameScene* /*scene*/) {
  const engine::Vector2 centre = ScreenCentre();
  if (!fingerDown_ || std::abs(finger_.x - centre.x) > kFingerReach * engine::Screen::width() ||
      std::abs(finger_.y - centre.y) > kFingerReach * engine::Screen::height()) {
    ReleaseFinger();
    PressFinger(centre);
    return;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Vector2 drag{0, 0};
  if (Entity* target = NearestTarget(true)) {
    const engine::Vector3 onScreen = camera->WorldToScreenPoint(AimPoint(*target));
    drag = {kAimGain * (onScreen.x - centre.x), kAimGain * (onScreen.y - centre.y)};
  } else if (Entity* behind = NearestTarget(false)) {
    // Out of view: turn towards its side as fast as a drag may.
    const engine::Transform* eye = camera->transform();
    const float side = glm::dot(eye->right(), AimPoint(*behind) - eye->position());
    drag.x = side < 0 ? -kMaxDragPerFrame : kMaxDragPerFrame;
  }
  drag.x = std::clamp(drag.x, -kMaxDragPerFrame, kMaxDragPerFrame);
  drag.y = std::clamp(drag.y, -kMaxDragPerFrame, kMaxDragPerFrame);
  if (std::abs(drag.x) < 0.5f && std::abs(drag.y) < 0.5f) return;
  finger_ = finger_ + drag;
  engine::Input::DragTo(finger_);
}

void ScriptedPlayer::PressFinger(const engine::Vector2& point) {
  if (fingerDown_) return;
  fingerDown_ = true;
  finger_ = point;
  engine::Input::PressAt(point);
}

void ScriptedPlayer::ReleaseFinger() {
  if (!fingerDown_) return;
  fingerDown_ = false;
  engine::Input::ReleaseAt(finger_);
}

void ScriptedPlayer::Picture(const std::string& what) {
  if (options_.pictures.empty()) return;
  const std::shared_ptr<engine::Texture> texture =
      TovUtils::Snapshoot(engine::Camera::main(), kPictureWidth, kPictureHeight);
  if (!texture) return;
  std::error_code error;
  std::filesystem::create_directories(options_.pictures, error);
  const std::filesystem::path path =
      options_.pictures / fmt::format("{:03}-level{:02}-{}.png", ++pictureCount_, level_.index + 1, what);
  const std::vector<uint8_t> png = texture->EncodePng();
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) engine::Log::Warning("picture {} could not be written", path.string());
}
