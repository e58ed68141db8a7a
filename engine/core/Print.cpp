#include "engine/core/Print.h"

namespace engine {

void Print(std::FILE* out, std::string_view text) {
  if (std::ferror(out)) return;
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace engine
