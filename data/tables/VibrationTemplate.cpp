#include "data/tables/VibrationTemplate.h"

void VibrationTemplate::Read(TableRecord& record) {
  duration = record.FloatIn("duration", 0, kLongestDuration);
  strength = record.Float("strength");
  vibrato = record.IntIn("vibrato", 0, kMostVibrato);
}
