#pragma once
// The five shared UI materials, loaded together on first use. Callers assign
// them to images; they are shared, so nobody changes them.
#include <memory>

#include "engine/render/Material.h"

class VistaMaterial {
 public:
  using MaterialPtr = std::shared_ptr<const engine::Material>;
  // None when its resource is missing.
  static const MaterialPtr& gray();
  static const MaterialPtr& hue();
  static const MaterialPtr& highlight();
  static const MaterialPtr& solid();
  static const MaterialPtr& fluxay();

 private:
  struct Set {
    MaterialPtr gray, hue, highlight, solid, fluxay;
  };
  static const Set& Loaded();
  static std::unique_ptr<Set> sSet;
  static const bool kResetRegistered;
};
