#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {

struct CanvasInfo {
  bool hitTested = false;
  bool overlay = true;
  Camera* camera = nullptr;
  float cameraDepth = 0;
  int sortingOrder = 0;
};

CanvasInfo Describe(const Canvas* canvas) {
  CanvasInfo info;
  for (const Canvas* c = canvas; c && !info.hitTested; c = c->parentCanvas())
    for (const GraphicRaycaster* r : c->gameObject()->GetComponents<GraphicRaycaster>())
      if (r->enabled()) info.hitTested = true;
  info.camera = canvas->eventCamera();
  info.overlay = info.camera == nullptr;
  // A world canvas with no camera to see it through cannot be hit.
  if (canvas->rootCanvas()->renderMode() == RenderMode::WorldSpace && !info.camera) info.hitTested = false;
  if (info.camera) info.cameraDepth = info.camera->depth;
  info.sortingOrder = canvas->effectiveSortingOrder();
  return info;
}

struct Hit {
  RaycastResult result;
  bool overlay;
  float cameraDepth;
};

class HitCollector {
 public:
  explicit HitCollector(const Vector2& point) : point_(point) {}

  void Visit(GameObject* object) {
    if (!object->activeInHierarchy()) return;
    // Walks the live lists (hit-testing changes no hierarchy), so a hit test
    // allocates nothing per object.
    for (Component* c : object->components()) {
      auto* g = ComponentAs<Graphic>(c);
      if (!g) continue;
      const int depth = drawIndex_++;
      if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
      Canvas* canvas = Canvas::Of(object);
      if (!canvas) continue;
      auto it = canvases_.find(canvas);
      if (it == canvases_.end()) it = canvases_.emplace(canvas, Describe(canvas)).first;
      const CanvasInfo& info = it->second;
      if (!info.hitTested || !g->Raycast(point_, info.camera)) continue;
      hits.push_back({{object, info.camera, info.sortingOrder, depth, point_}, info.overlay, info.cameraDepth});
    }
    const std::vector<Transform*>& children = object->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject());
  }

  // Visits the trees under the canvases, in hierarchy order: every graphic
  // that a canvas draws lies in one, so the walk meets the same graphics in
  // the same order as a walk over the whole hierarchy, at the cost of the
  // UI alone.
  void VisitCanvasTrees(Engine& engine, const std::vector<Ref<Canvas>>& canvases) {
    // Kept from one hit test to the next, so that they allocate nothing once grown.
    thread_local std::vector<GameObject*> holders;
    thread_local std::vector<Top> tops;
    holders.clear();
    for (const Ref<Canvas>& ref : canvases)
      if (const Canvas* c = ref.Get(); c && c->isActiveAndEnabled()) holders.push_back(c->gameObject());
    const auto inAnother = [](const GameObject* object) {
      for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        if (std::find(holders.begin(), holders.end(), t->gameObject()) != holders.end()) return true;
      return false;
    };
    size_t count = 0;
    for (GameObject* object : holders) {
      // A tree inside another's is walked with it.
      if (inAnother(object)) continue;
      if (count == tops.size()) tops.emplace_back();
      tops[count].object = object;
      if (HierarchyOrder(engine, object, tops[count].order)) ++count;
    }
    const auto end = tops.begin() + static_cast<std::ptrdiff_t>(count);
    std::sort(tops.begin(), end, [](const Top& a, const Top& b) { return a.order < b.order; });
    GameObject* last = nullptr;
    for (auto top = tops.begin(); top != end; ++top)
      if (top->object != last) Visit(last = top->object);
  }

  std::vector<Hit> hits;

 private:
  struct Top {
    GameObject* object;
    std::vector<size_t> order;  // see HierarchyOrder
  };

  // Where a whole-hierarchy walk meets the object: the scene's place (the
  // survivors' scene last), the root's place in it, then each sibling index
  // down to the object. False for an object in no walked scene.
  static bool HierarchyOrder(Engine& engine, const GameObject* object, std::vector<size_t>& order) {
    order.clear();
    const Transform* t = object->transform();
    for (; t->parent(); t = t->parent()) {
      const std::vector<Transform*>& siblings = t->parent()->children();
      order.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    const GameObject* root = t->gameObject();
    const Scene* scene = root->scene();
    const auto& scenes = engine.scenes();
    size_t sceneAt = 0;
    while (sceneAt < scenes.size() && scenes[sceneAt].get() != scene) ++sceneAt;
    if (sceneAt == scenes.size() && scene != engine.survivorScene()) return false;
    const std::vector<GameObject*>& roots = scene->rootObjects();
    const auto rootAt = std::find(roots.begin(), roots.end(), root);
    if (rootAt == roots.end()) return false;
    order.push_back(static_cast<size_t>(rootAt - roots.begin()));
    order.push_back(sceneAt);
    std::reverse(order.begin(), order.end());
    return true;
  }

  Vector2 point_;
  int drawIndex_ = 0;
  std::unordered_map<const Canvas*, CanvasInfo> canvases_;
};

}  // namespace

EventSystem& EventSystem::current() { return Engine::Current().Service<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  Engine& engine = Engine::Current();
  HitCollector collector(screenPoint);
  if (const auto* registry = engine.FindService<CanvasUpdateRegistry>())
    collector.VisitCanvasTrees(engine, registry->canvases());
  std::vector<Hit>& hits = collector.hits;
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return a.result.depth > b.result.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.result);
  return out;
}

RaycastResult EventSystem::Top(const Vector2& screenPoint) const {
  std::vector<RaycastResult> hits = RaycastAll(screenPoint);
  if (hits.empty()) {
    RaycastResult none;
    none.screenPosition = screenPoint;
    return none;
  }
  return hits.front();
}

GameObject* EventSystem::ObjectAt(const Vector2& screenPoint) const { return Top(screenPoint).gameObject.Get(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointerData(pointerId);
  return data && data->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second.data : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    Log::Error("a selection change was asked while the selection was changing; ignored");
    return;
  }
  if (selected == selected_.Get()) return;
  selecting_ = true;
  BaseEventData data;
  data.selectedObject = selected_;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), data);
  selected_ = selected;
  data.selectedObject = selected_;
  ExecuteEvents::Execute<ISelectHandler>(selected_.Get(), data);
  selecting_ = false;
}

void EventSystem::UpdateSelected() {
  if (!selected_) return;
  BaseEventData data;
  data.selectedObject = selected_;
  ExecuteEvents::Execute<IUpdateSelectedHandler>(selected_.Get(), data);
}

void EventSystem::PointerPress(int pointerId, InputButton button, const Vector2& point) {
  PointerState& state = pointers_[pointerId];
  state = PointerState{};
  state.pressed = true;
  PointerEventData& data = state.data;
  data.pointerId = pointerId;
  data.button = button;
  data.position = data.pressPosition = point;
  data.eligibleForClick = true;
  data.useDragThreshold = true;
  data.selectedObject = selected_;
  data.pointerCurrentRaycast = data.pointerPressRaycast = Top(point);
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data);
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (data.pointerDrag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag, data);
}

void EventSystem::PointerMove(int pointerId, const Vector2& point) {
  PointerState& state = pointers_[pointerId];
  PointerEventData& data = state.data;
  data.pointerId = pointerId;
  data.delta = point - data.position;
  data.position = point;
  data.pointerCurrentRaycast = Top(point);
  if (state.pressed) ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    data.eligibleForClick = false;
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag, data);
    data.dragging = true;
  }
  if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, data);
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, data);
}

void EventSystem::PointerRelease(int pointerId, const Vector2& point) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.pressed) return;
  if (point != it->second.data.position) PointerMove(pointerId, point);
  PointerState& state = pointers_[pointerId];
  PointerEventData& data = state.data;
  data.delta = {0, 0};
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

  ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, data);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress, data);
  else if (data.pointerDrag && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data);
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  if (data.pointerDrag && data.dragging) ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, data);
  data.dragging = false;
  data.pointerDrag = nullptr;
  state.pressed = false;
}

}  // namespace engine
