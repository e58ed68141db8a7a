// Every sprite the shipped data and the game's code name is in its atlas, so
// no image of a screen, a table row or a level script stays blank.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/tables/LevelTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SigninTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/ui/SpriteAtlas.h"
#include "promo/MoreGameViewVideo.h"
#include "support/EngineTest.h"

namespace {

constexpr const char* kGameAtlas = "UI/game";

// Sprites of the game atlas that the code names itself.
const std::vector<std::string> kCodeSprites = {
    "Bottomframe2_blank",     "Bottomframe2_grey",   "Bottomframe2_grey2",
    "home_bar_di2",           "home_bar_di4",        "home_currency_Gold",
    "home_currency_Diamonds", "setup_Recharge_Gold", "setup_Recharge_Diamonds",
    "level_disbar_1",         "level_disbar_3",      "level_CrossHair",
    "level_CrossHair_2",      "level_CrossHair_3",   "level_CrossHair_4",
    "level_CrossHair_5",      "level_CrossHair_6",   "level_CrossHair_8",
    "level_CrossHair_11",     "level_CrossHair_12"};

// Sprite name -> where it is named, per atlas.
using Named = std::map<std::string, std::map<std::string, std::string>>;

// Empty names are dropped, since an image may have no sprite. emplace keeps the first place that
// names a sprite, so a failure points to one place even when many share it.
void Add(Named& named, const std::string& atlas, const std::string& sprite, const std::string& where) {
  if (!sprite.empty()) named[atlas].emplace(sprite, where);
}

// The value a component's authored fields end with (its own, then overrides).
std::string Field(const engine::TemplateComponent& component, const char* field) {
  // Later field sets override earlier ones, so the last string found wins. Without one the result
  // is empty, and Add then ignores an empty sprite name.
  std::string value;
  for (const engine::TemplateFieldSet& set : component.fieldSets)
    if (set.values.contains(field) && set.values[field].is_string()) value = set.values[field].get<std::string>();
  return value;
}

// Images with their atlas, and the speaker, emoji and task icons of level scripts.
void AddTemplateSprites(Named& named) {
  // Goes through every template the resources list, not just the ones a table row mentions, so an
  // unused screen is checked as well.
  for (const std::string& path : engine::Resources::List<engine::Template>()) {
    const auto parsed = engine::Resources::Load<engine::Template>(path);
    // ASSERT_TRUE returns from this helper only. The failure is recorded, and the test goes on
    // with the sprites gathered so far.
    ASSERT_TRUE(parsed) << path;
    const auto& nodes = parsed->nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
      for (const engine::TemplateComponent& component : nodes[i].components) {
        const std::string where = path + ":" + engine::TemplateNodePath(nodes, static_cast<int>(i));
        // IsA also matches derived classes, so special kinds of image are covered without being
        // listed here.
        if (component.type->IsA("Image")) {
          Add(named, Field(component, "atlasName"), Field(component, "spriteName"), where);
        } else if (component.type->IsA("BehaviorWorkflow.Task")) {
          // Tasks are read without an atlas field; their icons are looked up in the game atlas.
          Add(named, kGameAtlas, Field(component, "icon"), where);
        } else if (component.type->IsA("BehaviorWorkflow.Talk")) {
          // Unlike Field, this reads the lines of every field set, so the sprites of lines that a
          // later set replaces must exist too.
          for (const engine::TemplateFieldSet& set : component.fieldSets)
            for (const nlohmann::json& line : set.values.value("informations", nlohmann::json::array())) {
              // Calling value() on anything but a JSON object throws, so other entries are passed
              // over first.
              if (!line.is_object()) continue;
              Add(named, kGameAtlas, line.value("icon", ""), where);
              Add(named, kGameAtlas, line.value("playerEmoji", ""), where);
            }
        }
      }
  }
}

// Row is named by the caller and Member is deduced as a pointer to a data member, so one helper
// serves every table and column. The recorded place reads as table name, row key and column.
template <typename Row, typename Member>
void AddTableSprites(Named& named, Member member, const char* column) {
  for (const auto& row : Row::Dic())
    Add(named, kGameAtlas, (*row).*member, std::string(Row::kTableName) + " " + row->key + " " + column);
}

class GameSpritesTest : public testsupport::EngineTest {};

TEST_F(GameSpritesTest, EverySpriteNamedIsInItsAtlas) {
  Named named;
  // The code's own names go in first, so a sprite that a table or template also uses is reported
  // as named by "code".
  for (const std::string& sprite : kCodeSprites) Add(named, kGameAtlas, sprite, "code");
  for (const char* sprite : {MoreGameViewVideo::kSoundOffSprite, MoreGameViewVideo::kSoundOnSprite})
    Add(named, MoreGameViewVideo::kSoundAtlas, sprite, "code");
  AddTableSprites<LevelTemplate>(named, &LevelTemplate::icon, "icon");
  AddTableSprites<PrimaryWeaponTemplate>(named, &PrimaryWeaponTemplate::icon, "icon");
  AddTableSprites<SecondaryWeaponTemplate>(named, &SecondaryWeaponTemplate::icon, "icon");
  AddTableSprites<SkillTemplate>(named, &SkillTemplate::icon, "icon");
  AddTableSprites<SigninTemplate>(named, &SigninTemplate::icon, "icon");
  AddTableSprites<TalentTemplate>(named, &TalentTemplate::icon, "icon");
  AddTableSprites<WeaponPropertyTemplate>(named, &WeaponPropertyTemplate::icon, "icon");
  AddTableSprites<QualityTemplate>(named, &QualityTemplate::shopBg, "shopBg");
  AddTableSprites<QualityTemplate>(named, &QualityTemplate::talentBg, "talentBg");
  AddTemplateSprites(named);

  // Names are grouped by atlas, so each atlas is loaded once. A missing atlas ends the test, while
  // a missing sprite is only noted, and one run lists all that an atlas lacks.
  for (const auto& [atlasPath, sprites] : named) {
    const auto atlas = engine::Resources::Load<engine::SpriteAtlas>(atlasPath);
    // begin() is valid here because Add creates an atlas entry only together with its first
    // sprite.
    ASSERT_TRUE(atlas) << "no atlas '" << atlasPath << "' for " << sprites.begin()->second;
    for (const auto& [sprite, where] : sprites)
      EXPECT_TRUE(atlas->GetSprite(sprite)) << atlasPath << " lacks '" << sprite << "' named by " << where;
  }
}

// The generated atlas loads clean, and nine-slice borders leave a middle.
TEST_F(GameSpritesTest, TheGameAtlasLoadsWithSlicesThatFit) {
  // Has to exist before the load, or warnings given while loading would be missed.
  engine::LogCapture capture;
  const auto atlas = engine::Resources::Load<engine::SpriteAtlas>(kGameAtlas);
  ASSERT_TRUE(atlas);
  ASSERT_TRUE(atlas->texture());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error) + capture.Count(engine::LogLevel::Warning), 0);
  for (const std::string& name : atlas->SpriteNames()) {
    // The name comes from the atlas's own list, so the lookup is expected to succeed and is
    // dereferenced directly.
    const engine::Sprite& sprite = *atlas->GetSprite(name);
    const engine::Vector4& b = sprite.border;
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0) << name;
    // The sum must be strictly smaller: borders of 20 and 20 on a sprite 40 wide leave no middle
    // to stretch, while 20 and 19 leave one pixel.
    EXPECT_LT(b.x + b.z, sprite.rect.width) << name;
    EXPECT_LT(b.y + b.w, sprite.rect.height) << name;
  }
}

}  // namespace
