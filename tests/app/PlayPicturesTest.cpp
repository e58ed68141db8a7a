// The played run's pictures: what they show at the moments they are taken
// (the crosshair and the skill button at a trigger, the result's panel and
// reward at the result, a monster in view at each kind's first sight and
// at the boss fight), checked while the scene is still there, and the
// page that lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/PlayPictures.h"
#include "app/ScriptedAim.h"
#include "combat/Entity.h"
#include "combat/Monster.h"
#include "data/LevelManager.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScreenPicture.h"
#include "home/GameSceneResult.h"
#include "level/GameScene.h"
#include "level/GameSceneSightRange.h"
#include "level/GameSceneSkillButton.h"
#include "level/workflow/MonsterSpawn.h"
#include "shell/PopupPanel.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // a quarter of the screen's side

// Pixels of a picture that change when a graphic is not drawn, and the
// graphic's rect on the picture (a pixel of slack round it for rounding,
// and its shadows' reach).
struct Footprint {
  int changed = 0, outside = 0;
};

Footprint FootprintOf(const engine::Texture& picture, engine::Graphic& graphic, float reach) {
  const std::array<engine::Vector2, 4> corners = engine::RectTransformUtility::ScreenCorners(graphic.rectTransform());
  const float sx = static_cast<float>(kWidth) / static_cast<float>(engine::Screen::width());
  const float sy = static_cast<float>(kHeight) / static_cast<float>(engine::Screen::height());
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const engine::Vector2& c : corners) {
    x0 = std::min(x0, c.x * sx), x1 = std::max(x1, c.x * sx);
    y0 = std::min(y0, (static_cast<float>(engine::Screen::height()) - c.y) * sy);
    y1 = std::max(y1, (static_cast<float>(engine::Screen::height()) - c.y) * sy);
  }
  const engine::Color kept = graphic.rendererColor();
  engine::Color hidden = kept;
  hidden.a = 0;
  graphic.SetRendererColor(hidden);
  const std::shared_ptr<engine::Texture> without = engine::ScreenPicture::Take(kWidth, kHeight);
  graphic.SetRendererColor(kept);
  Footprint f;
  const float slack = 1 + reach * sx;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (picture.GetPixel(x, y) == without->GetPixel(x, y)) continue;
      ++f.changed;
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      if (cx < x0 - slack || cx > x1 + slack || cy < y0 - slack || cy > y1 + slack) ++f.outside;
    }
  return f;
}

// Where a monster shows on a picture: the pixels that change when its
// renderers are not drawn, and the box round them.
struct Shown {
  int pixels = 0;
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
  // Whole on the picture (off its borders) and at least `tall` pixels high.
  bool WholeAndAtLeast(int tall) const {
    return pixels > 0 && x0 > 0 && y0 > 0 && x1 < kWidth - 1 && y1 < kHeight - 1 && y1 - y0 + 1 >= tall;
  }
};

Shown ShownOf(const engine::Texture& picture, const Monster& monster) {
  std::vector<engine::Renderer*> drawn;
  for (engine::Renderer* renderer : monster.gameObject()->GetComponentsInChildren<engine::Renderer>())
    if (renderer->enabled()) drawn.push_back(renderer);
  for (engine::Renderer* renderer : drawn) renderer->SetEnabled(false);
  const std::shared_ptr<engine::Texture> without = engine::ScreenPicture::Take(kWidth, kHeight);
  for (engine::Renderer* renderer : drawn) renderer->SetEnabled(true);
  Shown shown;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (picture.GetPixel(x, y) == without->GetPixel(x, y)) continue;
      ++shown.pixels;
      shown.x0 = std::min(shown.x0, x), shown.x1 = std::max(shown.x1, x);
      shown.y0 = std::min(shown.y0, y), shown.y1 = std::max(shown.y1, y);
    }
  return shown;
}

// The pixels the main camera draws of a monster with nothing else in the
// world: its whole outline on the picture.
int OutlineOf(const Monster& monster) {
  engine::Camera* camera = engine::Camera::main();
  std::vector<engine::Renderer*> own, others;
  for (engine::Renderer* renderer : monster.gameObject()->GetComponentsInChildren<engine::Renderer>())
    if (renderer->enabled()) own.push_back(renderer);
  for (engine::Renderer* renderer : engine::GameObject::Find("GameScene")->GetComponentsInChildren<engine::Renderer>())
    if (renderer->enabled() && std::find(own.begin(), own.end(), renderer) == own.end()) others.push_back(renderer);
  const auto look = [camera] {
    auto target = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 24, engine::TextureFormat::RGBA32);
    std::shared_ptr<engine::RenderTexture> kept = std::move(camera->targetTexture);
    camera->targetTexture = target;
    camera->Render();
    camera->targetTexture = std::move(kept);
    return target;
  };
  for (engine::Renderer* renderer : others) renderer->SetEnabled(false);
  const auto alone = look();
  for (engine::Renderer* renderer : own) renderer->SetEnabled(false);
  const auto empty = look();
  for (engine::Renderer* renderer : own) renderer->SetEnabled(true);
  for (engine::Renderer* renderer : others) renderer->SetEnabled(true);
  int pixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels += alone->GetPixel(x, y) != empty->GetPixel(x, y);
  return pixels;
}

template <typename T>
T* Find() {
  engine::GameObject* scene = engine::GameObject::Find("GameScene");
  return scene ? scene->GetComponentInChildren<T>() : nullptr;
}

// The row with the most hit points among those the level's spawns name.
std::string HeaviestRow() {
  std::string key;
  int32_t most = 0;
  for (const auto* spawn : engine::GameObject::Find("GameScene")->GetComponentsInChildren<BehaviorWorkflow::MonsterSpawn>(true))
    for (const std::string& name : spawn->pool)
      if (const auto row = MonsterTemplate::Tem(name); row && row->hp > most) most = row->hp, key = row->key;
  return key;
}

TEST(PlayPictures, TriggersResultsAndFightsShowWhatTheyAreNamedForAndThePageListsEveryPicture) {
  TempFolder data, pictures;
  DesktopOptions options;
  options.play = true;
  options.levels = 7;  // the seventh brings the first skill weapon, and its button
  options.fps = 30;
  options.seconds = 3600;
  options.seed = 7;
  options.data = data.path();
  options.pictures = pictures.path();
  options.pictureWidth = kWidth;
  options.pictureHeight = kHeight;
  std::vector<std::string> taken, checkedTriggers, checkedSkills, checkedResults;
  std::map<std::string, int> monsterKinds;  // pictures of each kind's first sight
  std::set<int32_t> bossLevels;             // level numbers with a picture of the boss
  std::set<int32_t> homeLevels;             // level numbers with a picture of the home screen
  PlayPictures::SetObserver([&](const std::string& file, const engine::Texture& picture) {
    taken.push_back(file);
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    if (file.find("-trigger-") != std::string::npos) {
      auto* sight = Find<GameSceneSightRange>();
      ASSERT_TRUE(sight) << file;
      // Each of a part's images drawn inside its rect; the pixels they set.
      const auto drawn = [&](engine::GameObject* part) {
        int changed = 0;
        for (engine::Image* image : part->GetComponentsInChildren<engine::Image>()) {
          const Footprint f = FootprintOf(picture, *image, 0);
          changed += f.changed;
          EXPECT_EQ(f.outside, 0) << file << ": " << image->name() << " is drawn outside its rect";
        }
        return changed;
      };
      if (sight->gameObject()->activeInHierarchy()) {
        EXPECT_GT(drawn(sight->gameObject()), 0) << file << ": the crosshair is not drawn";
        checkedTriggers.push_back(file);
      }
      // The skill button shows only with a skill weapon in play, once it has
      // slid in.
      auto* skill = Find<GameSceneSkillButton>();
      if (skill && skill->gameObject()->activeInHierarchy() && drawn(skill->gameObject()) > 0)
        checkedSkills.push_back(file);
    }
    if (file.find("-result-won") != std::string::npos) {
      auto* result = Find<GameSceneResult>();
      ASSERT_TRUE(result) << file;
      // The panel behind the title, and the reward (with its shadow).
      auto* panel = result->cctitleBg() ? result->cctitleBg()->GetComponent<engine::Image>() : nullptr;
      engine::Text* reward = result->ccgoldRewardCount_Text();
      ASSERT_TRUE(panel && reward);
      for (auto [graphic, reach] : {std::pair<engine::Graphic*, float>{panel, 0}, std::pair<engine::Graphic*, float>{reward, 4}}) {
        const Footprint f = FootprintOf(picture, *graphic, reach);
        EXPECT_GT(f.changed, 0) << file << ": " << graphic->name() << " is not drawn";
        EXPECT_EQ(f.outside, 0) << file << ": " << graphic->name() << " is drawn outside its rect";
      }
      checkedResults.push_back(file);
    }
    // A fight's picture shows a live monster of its kind (for the boss, of
    // the level's heaviest row) that the player can see.
    static const std::regex fight(R"(-(monster|boss)-(\w+)\.png$)");
    if (std::smatch m; std::regex_search(file, m, fight)) {
      const bool boss = m[1] == "boss";
      if (boss) bossLevels.insert(LevelManager::instance().levelIndex() + 1);
      else ++monsterKinds[m[2]];
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_TRUE(camera) << file;
      const std::string heaviest = boss ? HeaviestRow() : "";
      // Whole (off the borders, and hidden by nothing), risen from its spawn
      // and large enough to make out: a twenty-fifth of the picture's height.
      constexpr int kTall = kHeight / 25;
      bool inView = false, madeOut = false;
      for (const engine::Ref<Entity>& ref : Entity::entities) {
        const auto* monster = dynamic_cast<const Monster*>(ref.Get());
        if (!monster || monster->hp() <= 0 || !monster->template_()) continue;
        const auto& row = *monster->template_();
        if (row.type == MonsterType::None || TableEnum<MonsterType>::names[static_cast<size_t>(row.type)] != m[2].str() ||
            (boss && row.key != heaviest) || !ScriptedAim::Sees(*camera, *monster))
          continue;
        inView = true;
        if (!monster->risen()) continue;
        const Shown shown = ShownOf(picture, *monster);
        // Whole: as good as all of its outline unhidden (a little less at this size).
        madeOut = madeOut || (shown.WholeAndAtLeast(kTall) && shown.pixels >= 0.87f * static_cast<float>(OutlineOf(*monster)));
      }
      EXPECT_TRUE(inView) << file << ": no such monster in view";
      EXPECT_TRUE(madeOut) << file << ": none shows whole and large enough to make out";
      // The red flash of a hit on the hero hides nothing.
      auto* scene = Find<GameScene>();
      engine::Image* flash = scene ? scene->cchurtEffect_Image() : nullptr;
      if (flash && flash->isActiveAndEnabled()) {
        EXPECT_EQ(FootprintOf(picture, *flash, 0).changed, 0) << file;
      }
    }
    static const std::regex home(R"(-level(\d+)-home\.png$)");
    if (std::smatch m; std::regex_search(file, m, home)) {
      homeLevels.insert(std::stoi(m[1]));
      // Without an offer over it, taken once its buttons have slid in: the
      // settings button's too.
      auto* scene = Find<GameScene>();
      ASSERT_TRUE(scene) << file;
      if (PopupPanel::sPopupCount == 0) {
        EXPECT_FALSE(engine::Tweens::IsSettling(scene->ccCanvas())) << file;
      }
    }
  });
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  DesktopExit exit;
  {
    engine::LogCapture log;
    exit = DesktopRun(options, out, err).Run();
  }
  PlayPictures::SetObserver({});
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(exit, DesktopExit::Ok);
  EXPECT_FALSE(checkedTriggers.empty());
  EXPECT_FALSE(checkedSkills.empty());
  EXPECT_FALSE(checkedResults.empty());
  // Every kind of monster is met in these levels, and the sixth is a boss fight.
  std::map<std::string, int> once;
  for (std::string_view kind : TableEnum<MonsterType>::names) once[std::string(kind)] = 1;
  EXPECT_EQ(monsterKinds, once);
  EXPECT_EQ(bossLevels, std::set<int32_t>{6});
  // The home screen before each level, whether its popup is declined or
  // starts the level.
  EXPECT_EQ(homeLevels, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));

  // The page names every picture written, in order, and nothing else.
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(pictures.path()))
    if (entry.path().extension() == ".png") written.insert(entry.path().filename().string());
  EXPECT_EQ(written, std::set<std::string>(taken.begin(), taken.end()));
  const std::string page = ReadText(pictures.path() / "index.html");
  static const std::regex image(R"re(<img src="([^"]+)")re");
  std::vector<std::string> named;
  for (std::sregex_iterator it(page.begin(), page.end(), image), end; it != end; ++it) named.push_back((*it)[1]);
  EXPECT_EQ(named, taken);
  for (const std::string& name : named) EXPECT_TRUE(std::filesystem::exists(pictures.path() / name)) << name;
  // The moments a person looks for are there.
  const auto has = [&taken](const std::string& part) {
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("001-level01-home")) << (taken.empty() ? "" : taken.front());
  EXPECT_TRUE(has("-result-won"));
  // Each popup the first time it opens, those the player answers at once too.
  for (const char* popup : {"-popup-PausePopupPanel", "-popup-SettingPopupPanel", "-popup-WeaponRecommendPanel"})
    EXPECT_TRUE(has(popup)) << popup;
  EXPECT_NE(page.find("not exercised"), std::string::npos) << "the coverage report ends the page";
  EXPECT_NE(page.find("trigger"), std::string::npos) << "the transcript's lines stand under the pictures";
}

}  // namespace
}  // namespace apptest
