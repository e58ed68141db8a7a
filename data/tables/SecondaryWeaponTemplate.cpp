/*
 * Fills a secondary weapon row: model, place beside the hero, how it is obtained, texts and
 * upgrade path. It reads the same unlock, price and text columns as a primary weapon, with the
 * same bounds, but has no bullet or crosshair columns.
 */
#include "data/tables/SecondaryWeaponTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"

void SecondaryWeaponTemplate::Read(TableRecord& record) {
  prefabPath = record.Text("prefabPath");
  previewPath = record.Text("previewPath");
  followPosition = record.Vector("followPosition");
  type = record.Enum<SecondaryWeaponType>("type");
  // With 4 here the weapon becomes obtainable at level index 3.
  unlockLevel = record.Int("unlockLevel", {0, kMostLevelNumber});
  record.Reference("unlockDescription", unlockDescription, unlockDescriptionList);
  reserved = record.Int("reserved", {0, 1000});
  getGemPrice = record.Int("getGemPrice", {0, 100000});
  getAdsTimes = record.Int("getAdsTimes", {0, 100});
  record.Reference("name", name, nameList);
  record.Reference("description", description, descriptionList);
  record.Reference("quality", quality, qualityList);
  icon = record.Text("icon");
  record.Reference("attributeSet", attributeSet, attributeSetList);
  record.Reference("level", level, levelList);
}
