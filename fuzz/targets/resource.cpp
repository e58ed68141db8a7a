// A resource file's bytes through its kind's decoder, as the resource
// loader hands them over (it logs what the decoder throws). Built once per
// kind: FUZZ_RESOURCE names the type.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VideoClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);  // decoders keep no state of their own
  const engine::ResourceKind& kind = engine::FUZZ_RESOURCE::Kind();
  try {
    kind.decode("Fuzz/input", std::string(fuzzing::Text(data, size)));
  } catch (const std::exception&) {
    // Refused with a reason: the loader logs it and gives none.
  }
  return 0;
}
