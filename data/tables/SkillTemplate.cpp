#include "data/tables/SkillTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"

void SkillTemplate::Read(TableRecord& record) {
  type = record.Enum<SkillType>("type");
  prefabPath = record.Text("prefabPath");
  previewPath = record.Text("previewPath");
  minSpeed = record.Float("minSpeed");
  maxSpeed = record.Float("maxSpeed");
  angularSpeed = record.Float("angularSpeed");
  flyEffect = record.Text("flyEffect");
  bombEffect = record.Text("bombEffect");
  soundKey = record.Text("soundKey");
  sightType = record.Enum<SightType>("sightType");
  sightWidth = record.Int("sightWidth");
  sightHeight = record.Int("sightHeight");
  unlockLevel = record.Int("unlockLevel");
  record.Reference("unlockDescription", unlockDescription, unlockDescriptionList);
  reserved = record.Int("reserved");
  getGemPrice = record.Price("getGemPrice");
  getAdsTimes = record.Int("getAdsTimes");
  record.Reference("name", name, nameList);
  record.Reference("description", description, descriptionList);
  record.Reference("quality", quality, qualityList);
  icon = record.Text("icon");
  record.Reference("attributeSet", attributeSet, attributeSetList);
  record.Reference("level", level, levelList);
}
