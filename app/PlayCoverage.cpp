/*
 * Keeps a tally of what a run has exercised, as counts by group and kind. The constructor first
 * enters the known kinds at zero, then subscribes to game events whose handlers add to the same
 * table. Acts that show only as a state, such as a switch turned active or a script node running,
 * are found by Frame, which has to be called regularly while the game plays. Sets of handles keep
 * such an act from being counted again on later frames. The reports read the table at the end,
 * where a kind still at zero is one the run missed.
 */
#include "app/PlayCoverage.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "combat/Bullet.h"
#include "combat/Entity.h"
#include "combat/Follower.h"
#include "combat/GameSceneSkillSightRange.h"
#include "combat/HiddenProps.h"
#include "combat/InteractiveBattery.h"
#include "combat/InteractiveBomb.h"
#include "combat/InteractiveManhole.h"
#include "combat/InteractiveMovementPlatform.h"
#include "combat/InteractiveRewardBox.h"
#include "combat/InteractiveSpray.h"
#include "combat/InteractiveSwitchTrigger.h"
#include "combat/InteractiveWindmill.h"
#include "combat/Monster.h"
#include "combat/Obstacle.h"
#include "combat/Player.h"
#include "combat/PlayerMecha.h"
#include "combat/SecondaryWeapon.h"
#include "combat/SplatDecalProjection.h"
#include "combat/UniqueSkill.h"
#include "data/GameManager.h"
#include "data/ShopData.h"
#include "data/TrackEvent.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateOrigin.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Print.h"
#include "engine/core/Scene.h"
#include "level/GameScene.h"
#include "level/GameSceneContinue.h"
#include "level/workflow/Node.h"
#include "level/workflow/SpringBoard.h"
#include "shell/PopupPanel.h"
#include "shell/ShellAnalytics.h"

namespace {

// These strings are both the keys of counts_ and the headings Print writes, so changing one
// changes the report.
constexpr const char* kMonsters = "monsters killed";
constexpr const char* kProps = "props and map elements acting";
constexpr const char* kTurrets = "turrets and mecha boarded";
constexpr const char* kPrimary = "primary weapon shots";
constexpr const char* kSecondary = "secondary weapon shots";
constexpr const char* kSkills = "skills cast";
constexpr const char* kNodes = "node kinds entered";
constexpr const char* kScreens = "screens and popups opened";
constexpr const char* kOutcomes = "results";
constexpr const char* kAnalytics = "analytics events";
// The order the report prints its groups in.
constexpr const char* kGroups[] = {kMonsters, kProps,  kTurrets,  kPrimary,  kSecondary,
                                   kSkills,   kNodes,  kScreens,  kOutcomes, kAnalytics};

// The map elements are the templates of this folder; each is a kind.
constexpr std::string_view kMapElements = "Entities/MapElement";
// A painted picture that pays when its hidden check points are covered.
constexpr const char* kPicture = "picture";

// Kinds no code of the game reaches in play: a popup nothing opens, and the
// bottom page's detail panel and tab clicks (the home screen never makes the
// bottom page). Listed apart, so "not exercised" names only what play can reach.
constexpr const char* kUnreachable[] = {"RecommendMaxLevelTrialPanel", "DetailPanel", "gt_all_button_click"};

// Matches on the kind's name alone, whatever group it stands in.
bool Unreachable(const std::string& kind) {
  for (const char* name : kUnreachable)
    if (kind == name) return true;
  return false;
}

// "Entities/MapElement/Door" gives "Door"; a path without a slash comes back whole.
std::string Stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename E>
void AddNames(std::map<std::string, int32_t>& kinds) {
  // Indexing the map is what adds the name: a new one starts at 0, and one already there keeps its
  // count.
  for (const auto& [name, value] : engine::EnumNames<E>().entries()) kinds[name];
}

// typeid looks at the object's real class, not the static type of the reference. An unregistered
// class gives an empty name, which Count ignores.
std::string ClassName(const engine::Component& component) {
  const engine::ClassInfo* info = engine::ClassRegistry::Find(typeid(component));
  return info ? info->name : std::string();
}

// The kinds below a base: creatable classes that no other kind derives from.
std::vector<const engine::ClassInfo*> KindsOf(std::string_view base) {
  const std::vector<const engine::ClassInfo*> all = engine::ClassRegistry::All();
  std::vector<const engine::ClassInfo*> kinds;
  for (const engine::ClassInfo* info : all) {
    if (!info->create || !info->IsA(base)) continue;
    bool derived = false;
    // A class that any registered class names as its base drops out, even when that other class
    // can't be created itself. If B derives from A and nothing from B, only B is listed.
    for (const engine::ClassInfo* other : all) derived = derived || other->baseInfo() == info;
    if (!derived) kinds.push_back(info);
  }
  return kinds;
}

}  // namespace

PlayCoverage::PlayCoverage() {
  // Makes every group exist even when its tables are empty, since Print and NotExercised use at(),
  // which throws on a missing key.
  for (const char* group : kGroups) counts_[group];
  for (const auto& row : MonsterTemplate::Lis())
    if (row->type != MonsterType::None) counts_[kMonsters][std::string(TableEnum<MonsterType>::names[static_cast<size_t>(row->type)])];
  // Rows that share a prefab name fall together into one kind. The onBreak handler below must
  // build its name the same way, or breaks would land beside the zero entry instead of on it.
  for (const auto& row : ObstacleTemplate::Lis()) counts_[kProps][Stem(row->prefabPath)];
  counts_[kProps][kPicture];
  for (const std::string& path : engine::Resources::List<engine::Template>(kMapElements)) {
    const auto source = engine::Resources::Load<engine::Template>(path);
    if (!source || source->nodes().empty()) continue;
    // Only the template's first node decides between turret and prop; a battery component deeper
    // in the template does not make it a turret.
    bool turret = false;
    for (const engine::TemplateComponent& component : source->nodes().front().components)
      turret = turret || component.type->IsA("InteractiveBattery");
    const std::string kind = Stem(path);
    // MapElementKind looks up by full path, while the counts go by the short name, so two paths
    // ending in the same name share one count.
    mapElementKinds_[path] = kind;
    counts_[turret ? kTurrets : kProps][kind];
  }
  // The mecha has no row or template here, so its kind is a fixed word that ObserveEntity must
  // repeat exactly.
  counts_[kTurrets]["mecha"];
  for (const auto& row : PrimaryWeaponTemplate::Lis()) counts_[kPrimary][row->key];
  for (const auto& row : SecondaryWeaponTemplate::Lis()) counts_[kSecondary][row->key];
  for (const auto& row : SkillTemplate::Lis()) counts_[kSkills][row->key];
  for (const engine::ClassInfo* info : KindsOf("BehaviorWorkflow.Node")) counts_[kNodes][info->name];
  for (const engine::ClassInfo* info : KindsOf("PopupPanel")) counts_[kScreens][info->name];
  // A scene and not a popup class, so KindsOf does not find it; WatchScene counts it by the
  // scene's name.
  counts_[kScreens]["WeaponScene"];
  for (const char* outcome : {"won", "failed", "revived"}) counts_[kOutcomes][outcome];
  AddNames<TrackEvent>(counts_[kAnalytics]);
  AddNames<GameManager::eTrackAdBehavior>(counts_[kAnalytics]);
  counts_[kAnalytics][ShellAnalytics::kSystemInfo];
  counts_[kAnalytics][ShellAnalytics::kGameRunTime];

  // Each kind counts from the game's own event of its act.
  Follower::onShot.Add(this, [this](Follower* gun) {
    if (gun->template_()) Count(kPrimary, gun->template_()->key);
  });
  SecondaryWeapon::onShot.Add(this, [this](SecondaryWeapon* weapon) {
    if (weapon->template_()) Count(kSecondary, weapon->template_()->key);
  });
  UniqueSkill::onLaunch.Add(this, [this](UniqueSkill* skill) {
    if (skill->template_()) Count(kSkills, skill->template_()->key);
  });
  InteractiveBomb::onExplode.Add(this, [this](InteractiveBomb* bomb) { Count(kProps, MapElementKind(bomb->gameObject())); });
  Obstacle::onBreak.Add(this, [this](Obstacle* piece) {
    if (piece->template_()) Count(kProps, Stem(piece->template_()->prefabPath));
  });
  HiddenProps::onBreak.Add(this, [this](HiddenProps* prop) { Count(kProps, MapElementKind(prop->gameObject())); });
  // The node is only the script's side of the throw; the kind comes from the object it targets.
  BehaviorWorkflow::SpringBoard::onThrow.Add(this, [this](BehaviorWorkflow::SpringBoard* node) {
    Count(kProps, MapElementKind(node->target.Get()));
  });
  GameScene::onPlayerRevived.Add(this, [this](GameScene*) { Count(kOutcomes, "revived"); });
  GameSceneContinue::onLevelFailed.Add(this, [this](GameSceneContinue*) { Count(kOutcomes, "failed"); });
  // A reward box's, windmill's or picture's reward counts when it is paid and pays something.
  GameScene::onSceneRewardPaid.Add(this, [this](RowRef<SceneRewardTemplate>, int32_t paid, engine::GameObject* origin) {
    if (paid <= 0 || !origin) return;
    // The picture is tested first, so an origin under both a picture and a reward box counts as
    // the picture. Rewards from other origins are not counted here.
    if (origin->GetComponentInParent<SplatDecalProjection>(true))
      Count(kProps, kPicture);
    else if (origin->GetComponentInParent<InteractiveRewardBox>(true) || origin->GetComponentInParent<InteractiveWindmill>(true))
      Count(kProps, MapElementKind(origin));
  });
  // Monsters of type None are left out here as they are in the seeding, so no kind of that name
  // appears in the report.
  Monster::onFelled.Add(this, [this](Monster* monster) {
    const auto& row = monster->template_();
    if (row && row->type != MonsterType::None)
      Count(kMonsters, std::string(TableEnum<MonsterType>::names[static_cast<size_t>(row->type)]));
  });
  // Boardings and manhole damage can repeat for the same entity, so they go through CountOnce.
  // Their figures are numbers of distinct entities, unlike the shot counts, which rise with every
  // event.
  InteractiveBattery::onBoarded.Add(this, [this](InteractiveBattery* turret) { CountOnce(kTurrets, *turret); });
  InteractiveManhole::onDamageDealt.Add(this, [this](InteractiveManhole* manhole) { CountOnce(kProps, *manhole); });
  // A spray acts by a volley that harms or paints.
  Bullet::onTookEffect.Add(this, [this](Bullet* bullet) {
    // The cast gives null for a missing attacker and for any other kind of attacker, so only a
    // spray's own bullets pass.
    if (auto* spray = dynamic_cast<InteractiveSpray*>(bullet->attacker())) CountOnce(kProps, *spray);
  });
  // Only raises a flag; the search itself waits for the next Frame, so several changes in one
  // frame cost one search.
  PopupPanel::onPopupChanged.Add(this, [this](int) { popupsChanged_ = true; });
  engine::SceneManager::sceneLoaded().Add(
      this, [this](engine::Scene* scene, engine::LoadSceneMode mode) { WatchScene(*scene, mode); });
  // A prop may act and go within one frame, between two looks.
  Entity::onBeAttack.Add(this, [this](int32_t, Entity* entity) {
    if (entity) ObserveEntity(*entity);
  });
}

PlayCoverage::~PlayCoverage() {
  Follower::onShot.Remove(this);
  SecondaryWeapon::onShot.Remove(this);
  UniqueSkill::onLaunch.Remove(this);
  InteractiveBomb::onExplode.Remove(this);
  Obstacle::onBreak.Remove(this);
  HiddenProps::onBreak.Remove(this);
  BehaviorWorkflow::SpringBoard::onThrow.Remove(this);
  GameScene::onPlayerRevived.Remove(this);
  GameSceneContinue::onLevelFailed.Remove(this);
  GameScene::onSceneRewardPaid.Remove(this);
  Monster::onFelled.Remove(this);
  InteractiveBattery::onBoarded.Remove(this);
  InteractiveManhole::onDamageDealt.Remove(this);
  Bullet::onTookEffect.Remove(this);
  PopupPanel::onPopupChanged.Remove(this);
  Entity::onBeAttack.Remove(this);
  // The engine may have ended first, and its events with it.
  if (engine::Engine* running = engine::Engine::CurrentOrNull()) running->sceneLoaded().Remove(this);
}

// An empty kind is how a failed lookup arrives from ClassName or MapElementKind, and it is dropped
// here so callers need no check of their own. An unknown group or kind is created on the spot.
void PlayCoverage::Count(const std::string& group, const std::string& kind, int32_t times) {
  if (kind.empty() || times <= 0) return;
  counts_[group][kind] += times;
}

// Uses find because indexing would insert. Zero therefore means either a kind that never acted or
// one that is not in the table.
int32_t PlayCoverage::Total(const std::string& group, const std::string& kind) const {
  const auto g = counts_.find(group);
  if (g == counts_.end()) return 0;
  const auto k = g->second.find(kind);
  return k == g->second.end() ? 0 : k->second;
}

// Works because the shot and cast handlers count under the template key, which is taken to equal
// the shop item's key. Other shop types give 0.
int32_t PlayCoverage::Played(const ShopData& weapon) const {
  switch (weapon.type()) {
    case ShopData::Type::PrimaryWeapon: return Total(kPrimary, weapon.key());
    case ShopData::Type::SecondaryWeapon: return Total(kSecondary, weapon.key());
    case ShopData::Type::SkillWeapon: return Total(kSkills, weapon.key());
  }
  return 0;
}

// Told as the scene is made, before its first frame: its nodes have not run.
void PlayCoverage::WatchScene(const engine::Scene& scene, engine::LoadSceneMode mode) {
  // A Single load replaces the scenes before it, so their nodes are no longer watched; other modes
  // add to the list.
  if (mode == engine::LoadSceneMode::Single) nodes_.clear();
  for (engine::GameObject* root : scene.rootObjects())
    for (BehaviorWorkflow::Node* node : root->GetComponentsInChildren<BehaviorWorkflow::Node>(true))
      nodes_.push_back({node, ClassName(*node)});
  if (scene.name() == "WeaponScene") Count(kScreens, scene.name());
  // The new scene may bring popups of its own, so the next Frame searches even if no popup event
  // comes.
  popupsChanged_ = true;
}

std::string PlayCoverage::MapElementKind(const engine::GameObject* object) const {
  // Climbs from the object towards the root and takes the first ancestor made from a known
  // template, so a hit on a child part still counts for the whole element. A null object skips the
  // loop and gives an empty kind.
  for (const engine::Transform* at = object ? object->transform() : nullptr; at; at = at->parent()) {
    const auto found = mapElementKinds_.find(engine::TemplatePathOf(at->gameObject()));
    if (found != mapElementKinds_.end()) return found->second;
  }
  return {};
}

void PlayCoverage::CountOnce(const char* group, const Entity& entity, const char* kind) {
  // The insert is both the test and the mark: second is false when the handle was already there.
  // acted_ is shared by all groups, so an entity counted as a turret can't be counted again as a
  // prop.
  if (!acted_.insert(entity.handle()).second) return;
  Count(group, kind ? std::string(kind) : MapElementKind(entity.gameObject()));
}

void PlayCoverage::ObserveEntity(Entity& entity) {
  // Entities already counted leave here, before the casts below are tried on them every frame.
  if (acted_.count(entity.handle())) return;
  if (auto* mecha = dynamic_cast<PlayerMecha*>(&entity)) {
    // A mecha counts only while it is the active player. One that stands empty is not marked, so
    // it is looked at again next frame.
    if (Player::active() == mecha) CountOnce(kTurrets, entity, "mecha");
    return;
  }
  // The props whose act is a state they are put in and keep.
  bool acted = false;
  if (auto* button = dynamic_cast<InteractiveSwitchTrigger*>(&entity))
    acted = button->state() == InteractiveSwitchTrigger::State::active;
  if (auto* platform = dynamic_cast<InteractiveMovementPlatform*>(&entity))
    acted = platform->state() == InteractiveMovementPlatform::State::reached;
  if (acted) CountOnce(kProps, entity);
}

void PlayCoverage::ObservePopups() {
  if (!popupsChanged_) return;
  popupsChanged_ = false;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene) return;
  // A popup can stay open through many searches, so its handle is remembered and it counts once; a
  // second popup of the same class has its own handle and adds one more.
  for (engine::GameObject* root : scene->rootObjects())
    for (PopupPanel* popup : root->GetComponentsInChildren<PopupPanel>())
      if (popupsSeen_.insert(popup->handle()).second) Count(kScreens, ClassName(*popup));
}

void PlayCoverage::Frame() {
  for (const engine::Ref<Entity>& ref : Entity::entities)
    if (Entity* entity = ref.Get()) ObserveEntity(*entity);
  for (WatchedNode& watched : nodes_) {
    // The comparison relies on the order of the State enum: states below running mean not yet
    // started. A node that has already moved past running by this look still counts.
    const BehaviorWorkflow::Node* node = watched.node.Get();
    if (watched.entered || !node || node->state() < BehaviorWorkflow::State::running) continue;
    // A node cleared before it ran did not act.
    if (node->state() == BehaviorWorkflow::State::cleared) continue;
    // Without this mark a node would be counted again on every frame it stays in a running or
    // later state.
    watched.entered = true;
    Count(kNodes, watched.kind);
  }
  ObservePopups();
}

// With exceptions turned off, a line that is not JSON parses to a discarded value, which fails
// is_object and is skipped. A name that was not seeded is still counted and shown.
void PlayCoverage::NoteAnalytics(const std::string& line) {
  const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
  if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) return;
  Count(kAnalytics, event["event"].get<std::string>());
}

// The result follows the order of kGroups and, within a group, the map's alphabetical order.
std::vector<std::string> PlayCoverage::NotExercised() const {
  std::vector<std::string> missing;
  for (const char* group : kGroups)
    for (const auto& [kind, count] : counts_.at(group))
      if (count == 0 && !Unreachable(kind)) missing.push_back(kind);
  return missing;
}

int32_t PlayCoverage::KindsExercised() const {
  int32_t kinds = 0;
  for (const auto& [group, kinds_] : counts_)
    for (const auto& [kind, count] : kinds_) kinds += count > 0;
  return kinds;
}

void PlayCoverage::Print(std::FILE* out) const {
  // Whole lines, uncapped: a group's line names every kind of the data set;
  // each kind, a name from the tables, as a log line shows a text value.
  const auto print = [out](const std::string& text) { engine::Print(out, text); };
  print("coverage:\n");
  for (const char* group : kGroups) {
    std::string line;
    // The separator goes in front of every entry but the first, so an empty line means the group
    // has no kinds and prints as "none". Kinds at zero are printed too.
    for (const auto& [kind, count] : counts_.at(group))
      line += engine::Log::Format("{}{} {}", line.empty() ? "" : ", ", kind, count);
    print(fmt::format("  {}: {}\n", group, line.empty() ? "none" : line));
  }
  const std::vector<std::string> missing = NotExercised();
  std::string names;
  for (const std::string& kind : missing) names += engine::Log::Format("{}{}", names.empty() ? "" : ", ", kind);
  std::string unreachable;
  // This list is printed whole, whatever the counts say; NotExercised has already left these names
  // out, so none of them is reported twice.
  for (const char* kind : kUnreachable) unreachable += (unreachable.empty() ? "" : ", ") + std::string(kind);
  print(fmt::format("  kinds exercised: {}\n", KindsExercised()));
  print(fmt::format("  not reachable in play: {}\n", unreachable));
  print(fmt::format("  not exercised: {}\n", names.empty() ? "none" : names));
}
