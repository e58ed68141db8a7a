/*
 * Copies four named columns into the sound's fields, passing limits for the numbers.
 */
#include "data/tables/SoundTemplate.h"

void SoundTemplate::Read(TableRecord& record) {
  ClipPath = record.Text("ClipPath");
  Delay = record.Float("Delay", {0, 10});
  volume = record.Float("volume", {0, 1, 1});
  IsLoop = record.Flag("IsLoop");
}
