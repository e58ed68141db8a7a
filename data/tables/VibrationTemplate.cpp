/*
 * Reads a shake preset, bounding duration and vibrato by the class's own constants.
 */
#include "data/tables/VibrationTemplate.h"

void VibrationTemplate::Read(TableRecord& record) {
  duration = record.Float("duration", {0, kLongestDuration});
  strength = record.Float("strength", {0, 10});
  vibrato = record.Int("vibrato", {0, kMostVibrato});
}
