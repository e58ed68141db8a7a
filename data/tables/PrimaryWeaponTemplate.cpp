/*
 * Fills a primary weapon row: how the companion holds and fires it, how it is obtained and shown,
 * its bullets and its upgrade path. Texts, quality, property badge, attribute slots and levels
 * live in other tables and are taken as references, each with a list beside it. The 29 columns
 * read here stand one below the header's kColumns of 30.
 */
#include "data/tables/PrimaryWeaponTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"

void PrimaryWeaponTemplate::Read(TableRecord& record) {
  type = record.Enum<PrimaryWeaponType>("type");
  mountpointName = record.Text("mountpointName");
  runtimeAnimatorController = record.Text("runtimeAnimatorController");
  prefabPath = record.Text("prefabPath");
  previewPath = record.Text("previewPath");
  fireAnimatorState = record.Text("fireAnimatorState");
  fireSoundKey = record.Text("fireSoundKey");
  // Level numbers count from 1, so 0 and 1 both make it obtainable from the start.
  unlockLevel = record.Int("unlockLevel", {0, kMostLevelNumber});
  record.Reference("unlockDescription", unlockDescription, unlockDescriptionList);
  reserved = record.Int("reserved", {0, 1000});
  // Both ways of getting the weapon accept 0, which turns that way off.
  getGemPrice = record.Int("getGemPrice", {0, 100000});
  getAdsTimes = record.Int("getAdsTimes", {0, 100});
  record.Reference("name", name, nameList);
  record.Reference("description", description, descriptionList);
  record.Reference("weaponProperty", weaponProperty, weaponPropertyList);
  record.Reference("quality", quality, qualityList);
  icon = record.Text("icon");
  bulletResPath = record.Text("bulletResPath");
  bulletScaleRotateAnimated = record.Flag("bulletScaleRotateAnimated");
  muzzleEffect = record.Text("muzzleEffect");
  bulletFlyEffect = record.Text("bulletFlyEffect");
  bulletBombEffect = record.Text("bulletBombEffect");
  bulletHitFloorEffect = record.Text("bulletHitFloorEffect");
  minBulletSpeed = record.Float("minBulletSpeed", {1, 500, 30});
  maxBulletSpeed = record.Float("maxBulletSpeed", {1, 500, 30});
  sightWidth = record.Int("sightWidth", {1, 2000, 200});
  sightHeight = record.Int("sightHeight", {1, 2000, 200});
  // The order of these slots must match the order of values in the level rows, so inserting a slot
  // shifts the values after it.
  record.Reference("attributeSet", attributeSet, attributeSetList);
  record.Reference("level", level, levelList);
}
