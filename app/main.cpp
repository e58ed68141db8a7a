#include "engine/core/Log.h"

int main() {
  engine::Log::Info("desktop edition");
  return 0;
}
