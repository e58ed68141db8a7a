// A template or level map as the game reads it: parsed, checked, made into
// objects in the running scene and stepped a few frames, then checked as a
// level map before it would be played.
#include <cstddef>
#include <cstdint>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "level/LevelMapCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::With);
  fuzz.NextInput();
  const auto source = engine::Template::Parse("Fuzz/input", fuzzing::Text(data, size));
  if (!source) return 0;
  engine::ValidateTemplate(*source);
  engine::GameObject* made = engine::Instantiate(*source);
  if (!made) return 0;
  LevelMapCheck::Problems(*source, *made);
  fuzz.Frames(2);
  return 0;
}
