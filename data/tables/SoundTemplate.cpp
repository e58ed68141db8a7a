#include "data/tables/SoundTemplate.h"

void SoundTemplate::Read(TableRecord& record) {
  ClipPath = record.Text("ClipPath");
  Delay = record.Float("Delay");
  volume = record.Float("volume");
  IsLoop = record.Flag("IsLoop");
}
