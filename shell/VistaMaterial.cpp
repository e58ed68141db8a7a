/*
 * Loads the five materials as one set on the first accessor call, then hands out references into
 * that set until a process reset drops it.
 */
#include "shell/VistaMaterial.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

std::unique_ptr<VistaMaterial::Set> VistaMaterial::sSet;

const bool VistaMaterial::kResetRegistered = engine::Engine::AddProcessReset([] { sSet.reset(); });

const VistaMaterial::Set& VistaMaterial::Loaded() {
  // Tests the set, not its members, so a material that came back null stays null until the next
  // reset.
  if (!sSet) {
    auto load = [](const char* name) { return engine::Resources::Load<engine::Material>(std::string("UI/Materials/") + name); };
    sSet = std::make_unique<Set>(Set{load("gray"), load("hue"), load("highlight"), load("solid"), load("fluxay")});
  }
  return *sSet;
}

const VistaMaterial::MaterialPtr& VistaMaterial::gray() { return Loaded().gray; }
const VistaMaterial::MaterialPtr& VistaMaterial::hue() { return Loaded().hue; }
const VistaMaterial::MaterialPtr& VistaMaterial::highlight() { return Loaded().highlight; }
const VistaMaterial::MaterialPtr& VistaMaterial::solid() { return Loaded().solid; }
const VistaMaterial::MaterialPtr& VistaMaterial::fluxay() { return Loaded().fluxay; }
