#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

template <typename T>
void Add(std::vector<Ref<T>>& list, T* item) {
  if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; }))
    list.push_back(item);
}

// Keeps the live and enabled entries, so a re-enabled one registers again.
template <typename T>
void Compact(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r || !r->isActiveAndEnabled(); }),
             list.end());
}

}  // namespace

CanvasUpdateRegistry& CanvasUpdateRegistry::Current() { return Engine::Current().Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::RegisterCanvas(Canvas* canvas) { Add(canvases_, canvas); }
void CanvasUpdateRegistry::RegisterLayout(Behaviour* controller) { Add(layouts_, controller); }

void CanvasUpdateRegistry::Update() {
  Compact(canvases_);
  Compact(layouts_);
  for (const Ref<Canvas>& ref : std::vector<Ref<Canvas>>(canvases_)) {
    Canvas* canvas = ref.Get();
    if (!canvas || !canvas->isRootCanvas()) continue;
    CallContained("canvas update", canvas, [canvas] {
      if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaler->Apply();
      else
        canvas->UpdateScreenPlacement();
    });
  }
  std::vector<Behaviour*> controllers;
  for (const Ref<Behaviour>& ref : layouts_)
    if (Behaviour* b = ref.Get()) controllers.push_back(b);
  LayoutRebuilder::Rebuild(std::move(controllers));
}

}  // namespace engine
