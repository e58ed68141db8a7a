/*
 * Drives both fades through one tween on the cover's alpha, to 1 for Enter and to 0 for Exit; the
 * callback runs when the tween completes, so the swap waits for a covered screen.
 */
#include "shell/LoadingSceneFade.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/UITweens.h"

void LoadingSceneFade::Enter(std::function<void()> callback) { FadeTo(1, std::move(callback)); }
void LoadingSceneFade::Exit(std::function<void()> callback) { FadeTo(0, std::move(callback)); }

void LoadingSceneFade::FadeTo(float alpha, std::function<void()> callback) {
  engine::Image* cover = image;
  if (!cover) {
    // Without its cover the change still has to happen: go on unfaded.
    engine::Log::Warning("loading scene '{}' has no cover image", name());
    // On Exit this destroys the object, so no member may be used afterwards.
    callback();
    return;
  }
  engine::UITweens::Fade(cover, alpha, 0.3f)
      ->SetEase(engine::Ease::InOutSine)
      ->SetTimeBase(engine::TimeBase::Realtime)
      ->OnComplete(std::move(callback));
}

ENGINE_REGISTER_CLASS(LoadingSceneFade, LoadingScene) { c.Field("image", &LoadingSceneFade::image); }
