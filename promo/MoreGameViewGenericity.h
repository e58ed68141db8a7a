#pragma once
// One live view per kind T: `active` is the live view of that kind, and
// while it is set the client makes no other.
#include "engine/core/Ref.h"
#include "promo/MoreGameView.h"

template <typename T>
class MoreGameViewGenericity : public MoreGameView {
 public:
  static inline engine::Ref<T> active;

  void Awake() override {
    MoreGameView::Awake();
    active = static_cast<T*>(this);
  }
  void OnDestroy() override {
    MoreGameView::OnDestroy();
    if (active.Get() == static_cast<T*>(this)) active = nullptr;
  }

 protected:
  MoreGameViewGenericity() = default;
};
