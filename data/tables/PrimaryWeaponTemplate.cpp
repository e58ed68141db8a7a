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
  unlockLevel = record.Int("unlockLevel");
  record.Reference("unlockDescription", unlockDescription, unlockDescriptionList);
  reserved = record.Int("reserved");
  getGemPrice = record.Price("getGemPrice");
  getAdsTimes = record.Int("getAdsTimes");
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
  minBulletSpeed = record.Float("minBulletSpeed");
  maxBulletSpeed = record.Float("maxBulletSpeed");
  sightWidth = record.Int("sightWidth");
  sightHeight = record.Int("sightHeight");
  record.Reference("attributeSet", attributeSet, attributeSetList);
  record.Reference("level", level, levelList);
}
