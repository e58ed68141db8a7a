#pragma once
// A picture decoded straight from its path, in a header of another extension.
#include <stb/stb_image.h>

inline unsigned char* LoadPicture(const char* path, int& width, int& height) {
  int channels = 0;
  return stbi_load(path, &width, &height, &channels, 4);
}
