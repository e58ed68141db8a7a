#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {

// Keeps the live and enabled entries, so a re-enabled one registers again.
template <typename T>
void Compact(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r || !r->isActiveAndEnabled(); }),
             list.end());
}

template <typename T>
void Add(std::vector<Ref<T>>& list, T* item) {
  Compact(list);
  if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; }))
    list.push_back(item);
}

// Layouts that keep changing each other (a fitter against its group) settle
// over later frames rather than holding this one.
constexpr int kMaxRoundsPerUpdate = 8;

}  // namespace

CanvasUpdateRegistry& CanvasUpdateRegistry::Current() { return Engine::Current().Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::RegisterCanvas(Canvas* canvas) { Add(canvases_, canvas); }
void CanvasUpdateRegistry::RegisterLayout(Behaviour* controller) { Add(layouts_, controller); }

void CanvasUpdateRegistry::QueueLayout(Behaviour* controller) {
  auto* c = dynamic_cast<ILayoutController*>(controller);
  if (!c || c->queued_ || controller == rebuilder_.current() || !controller->isActiveAndEnabled()) return;
  c->queued_ = true;
  queued_.push_back(controller);
}

void CanvasUpdateRegistry::QueueAllLayouts() {
  for (const Ref<Behaviour>& ref : layouts_)
    if (Behaviour* b = ref.Get()) QueueLayout(b);
}

void CanvasUpdateRegistry::Update() {
  Compact(canvases_);
  // By index: placing a canvas may enable another.
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i].Get();
    if (!canvas || !canvas->isRootCanvas()) continue;
    CallContained("canvas update", canvas, [canvas] {
      if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaler->Apply();
      else
        canvas->UpdateScreenPlacement();
    });
  }
  // What a round writes may queue deeper controllers; they follow in the
  // next round, within this update.
  for (int round = 0; round < kMaxRoundsPerUpdate && !queued_.empty(); ++round) {
    running_.swap(queued_);
    queued_.clear();
    for (const Ref<Behaviour>& ref : running_)
      if (auto* c = dynamic_cast<ILayoutController*>(ref.Get())) c->queued_ = false;
    rebuilder_.Rebuild(running_);
    running_.clear();
  }
}

}  // namespace engine
