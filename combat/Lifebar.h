#pragma once
// The bar an entity owns, hung under the main camera's first child and kept
// over its target at a constant size on screen. The kinds show hit points:
// MonsterLifebar as a fill, PlayerLifebar as hearts.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "shell/TovUtils.h"

class Lifebar : public engine::Behaviour {
 public:
  // A copy of the template at path under the main camera's first child,
  // with a T added and initialised. None (logged) without such a child or
  // template.
  template <typename T>
  static T* Create(const std::string& path, engine::Transform* target, const engine::Vector3& offset, int32_t maxHP) {
    engine::Transform* parent = Holder();
    if (!parent) return nullptr;
    engine::GameObject* made = TovUtils::Instantiate(path, parent);
    if (!made) return nullptr;
    T* bar = made->AddComponent<T>();
    bar->Init(target, offset, maxHP);
    return bar;
  }

  engine::Ref<engine::Camera> mMainCamera;
  engine::Ref<engine::Transform> mTarget;
  engine::Vector3 mOffset{0, 0, 0};
  int32_t mMaxHP = 0;
  int32_t mHP = 0;

  virtual void Init(engine::Transform* target, const engine::Vector3& offset, int32_t maxHP);
  virtual void Recover(int32_t hp);
  virtual void BeAttack(int32_t atk);
  virtual void Show();
  virtual void Hide();
  virtual void ShowEmoji(const std::string& spriteName);

  void LateUpdate() override;

 protected:
  Lifebar() = default;

 private:
  static engine::Transform* Holder();
};
