#pragma once
// The full-screen busy overlay: fades in and out on unscaled time and lives
// across scene loads until hidden. At most one exists.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

class WaittingDialog : public engine::Behaviour {
 public:
  static engine::Ref<WaittingDialog> instance;
  engine::Ref<engine::CanvasGroup> mCanvasGroup;

  // Creates the overlay when there is none; a Show during the fade-out
  // cancels it.
  static void Show();
  // Fades out and destroys the overlay; nothing without one.
  static void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  void FadeIn();
  static const bool kResetRegistered;
};
