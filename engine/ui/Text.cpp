#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Text, Graphic) {
  c.Property("text", &Text::text, &Text::SetText);
  c.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
  c.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
  c.Property("richText", &Text::richText, &Text::SetRichText);
  c.Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit);
  c.Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize);
  c.Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize);
}

void Text::SetFontSize(int size) { fontSize_ = std::max(size, 0); }
void Text::SetResizeTextMinSize(int size) { resizeTextMinSize_ = std::max(size, 0); }
void Text::SetResizeTextMaxSize(int size) { resizeTextMaxSize_ = std::max(size, 0); }

}  // namespace engine
