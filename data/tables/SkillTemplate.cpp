/*
 * Fills a skill row: the projectile's speeds and effects, its targeting frame, how it is obtained,
 * and its texts and upgrade path. References lead to the same text, quality, attribute and weapon
 * level tables that the secondary weapons use.
 */
#include "data/tables/SkillTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"

void SkillTemplate::Read(TableRecord& record) {
  type = record.Enum<SkillType>("type");
  prefabPath = record.Text("prefabPath");
  previewPath = record.Text("previewPath");
  // All three speeds have a lower bound of 1, so 0 is outside their ranges.
  minSpeed = record.Float("minSpeed", {1, 200, 18});
  maxSpeed = record.Float("maxSpeed", {1, 200, 24});
  angularSpeed = record.Float("angularSpeed", {1, 3600, 240});
  flyEffect = record.Text("flyEffect");
  bombEffect = record.Text("bombEffect");
  soundKey = record.Text("soundKey");
  sightType = record.Enum<SightType>("sightType");
  // The frame has separate width and height, and its third numbers, 500 and 400, make it wider
  // than tall.
  sightWidth = record.Int("sightWidth", {1, 2000, 500});
  sightHeight = record.Int("sightHeight", {1, 2000, 400});
  unlockLevel = record.Int("unlockLevel", {0, kMostLevelNumber});
  record.Reference("unlockDescription", unlockDescription, unlockDescriptionList);
  reserved = record.Int("reserved", {0, 1000});
  // Same bounds as for the primary and secondary weapons; keep the three in step.
  getGemPrice = record.Int("getGemPrice", {0, 100000});
  getAdsTimes = record.Int("getAdsTimes", {0, 100});
  record.Reference("name", name, nameList);
  record.Reference("description", description, descriptionList);
  record.Reference("quality", quality, qualityList);
  icon = record.Text("icon");
  record.Reference("attributeSet", attributeSet, attributeSetList);
  record.Reference("level", level, levelList);
}
