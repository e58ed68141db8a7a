#include "data/tables/VibrationTemplate.h"

void VibrationTemplate::Read(TableRecord& record) {
  duration = record.Float("duration");
  strength = record.Float("strength");
  vibrato = record.Int("vibrato");
}
