/*
 * Reads one talent level's value, passing the range 0 to 100.
 */
#include "data/tables/TalentLevelTemplate.h"

void TalentLevelTemplate::Read(TableRecord& record) {
  attributeValue = record.Float("attributeValue", {0, 100});
}
