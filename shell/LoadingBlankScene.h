#pragma once
// A blank scene's controller: when first enabled it releases the resources
// that nothing references any more.
#include "engine/core/Behaviour.h"

class LoadingBlankScene : public engine::Behaviour {
 public:
  void OnEnable() override;

 private:
  bool released_ = false;
};
