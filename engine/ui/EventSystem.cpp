/*
 * Finds which graphics lie under a screen point and turns presses, moves and releases of each
 * pointer into handler calls. Every hit test goes through CollectHits, which fills reused scratch
 * lists and sorts them topmost first. A press picks the objects that will get the up, click and
 * drag events and keeps them in the pointer's state; moves and the release work from that state,
 * so a release without a press does nothing. The selection is shared by all pointers and changes
 * only through SetSelectedGameObject.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {

// Where a walk of the whole hierarchy (the loaded scenes in order, then the
// survivors' scene) meets the graphic, as a key that sorts in that order:
// the scene's place, the root's place, each child's place plus one down to
// the object, then 0 and the graphic's place among the object's components,
// so an object's graphics come before its children's. False for an object
// in no walked scene.
bool HierarchyOrder(Engine& engine, const Graphic* graphic, std::vector<size_t>& order) {
  order.clear();
  const std::vector<Component*>& components = graphic->gameObject()->components();
  // The key is built from the graphic up to the scene and reversed at the end. The second
  // component of a root's first child, with that root third in the first scene, gives 0, 2, 1, 0,
  // 1; a graphic on the root itself starts 0, 2, 0 and so sorts earlier.
  order.push_back(static_cast<size_t>(std::find(components.begin(), components.end(), graphic) - components.begin()));
  order.push_back(0);
  const Transform* t = graphic->transform();
  for (; t->parent(); t = t->parent()) {
    const std::vector<Transform*>& siblings = t->parent()->children();
    order.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()) + 1);
  }
  const GameObject* root = t->gameObject();
  const Scene* scene = root->scene();
  const auto& scenes = engine.scenes();
  size_t sceneAt = 0;
  while (sceneAt < scenes.size() && scenes[sceneAt].get() != scene) ++sceneAt;
  // For the survivors' scene the index stays at the number of loaded scenes, which sorts it after
  // all of them.
  if (sceneAt == scenes.size() && scene != engine.survivorScene()) return false;
  const std::vector<GameObject*>& roots = scene->rootObjects();
  const auto rootAt = std::find(roots.begin(), roots.end(), root);
  if (rootAt == roots.end()) return false;
  order.push_back(static_cast<size_t>(rootAt - roots.begin()));
  order.push_back(sceneAt);
  std::reverse(order.begin(), order.end());
  return true;
}

}  // namespace

EventSystem& EventSystem::current() { return Engine::Current().Service<EventSystem>(); }

void EventSystem::RegisterGraphic(Graphic* graphic) {
  // The flag spares a search for duplicates. CollectHits clears it when it drops a disabled
  // graphic, so that one can be listed again.
  if (graphic->hitListed_) return;
  graphic->hitListed_ = true;
  graphics_.emplace_back(graphic);
}

// Works out a canvas's hit-test facts once per test and finds them again for its other graphics.
// The returned reference lasts only until another canvas is added to the list.
const EventSystem::CanvasInfo& EventSystem::Describe(const Canvas* canvas) const {
  for (const CanvasInfo& info : described_)
    if (info.canvas == canvas) return info;
  CanvasInfo info{canvas, false, true, nullptr, 0, 0};
  // An enabled raycaster on the canvas or on any canvas above it is enough.
  for (const Canvas* c = canvas; c && !info.hitTested; c = c->parentCanvas())
    for (Component* component : c->gameObject()->components())
      if (auto* r = ComponentAs<GraphicRaycaster>(component); r && r->enabled()) info.hitTested = true;
  info.camera = canvas->eventCamera();
  info.overlay = info.camera == nullptr;
  // A world canvas with no camera to see it through cannot be hit.
  if (canvas->rootCanvas()->renderMode() == RenderMode::WorldSpace && !info.camera) info.hitTested = false;
  if (info.camera) info.cameraDepth = info.camera->depth;
  info.sortingOrder = canvas->effectiveSortingOrder();
  described_.push_back(info);
  return described_.back();
}

void EventSystem::CollectHits(const Vector2& screenPoint) const {
  Engine& engine = Engine::Current();
  std::erase_if(graphics_, [](const Ref<Graphic>& ref) {
    Graphic* g = ref.Get();
    if (g && !g->isActiveAndEnabled()) g->hitListed_ = false;
    return !g || !g->hitListed_;
  });
  // Canvas facts are kept for one test only, since cameras, sorting and raycasters may change
  // between tests.
  described_.clear();
  hitCount_ = 0;
  const size_t count = graphics_.size();  // a raycast filter may enable graphics; they count from the next test
  for (size_t i = 0; i < count; ++i) {
    Graphic* g = graphics_[i].Get();
    if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    Canvas* canvas = Canvas::Of(g->gameObject());
    if (!canvas) continue;
    const CanvasInfo& info = Describe(canvas);
    if (!info.hitTested || !g->Raycast(screenPoint, info.camera)) continue;
    // Slots are kept between tests, so their key vectors can reuse memory; hitCount_ tells how
    // many are current. A graphic without a place in the hierarchy leaves its slot to the next
    // hit.
    if (hitCount_ == hits_.size()) hits_.emplace_back();
    Hit& hit = hits_[hitCount_];
    if (!HierarchyOrder(engine, g, hit.order)) continue;
    hit.result = {g->gameObject(), info.camera, info.sortingOrder, 0, screenPoint};
    hit.overlay = info.overlay;
    hit.cameraDepth = info.cameraDepth;
    ++hitCount_;
  }
  const auto end = hits_.begin() + static_cast<std::ptrdiff_t>(hitCount_);
  // The draw order is the order of a walk of the whole hierarchy.
  std::sort(hits_.begin(), end, [](const Hit& a, const Hit& b) { return a.order < b.order; });
  // The position in draw order becomes the depth, counted among the hits only: 0 is the one drawn
  // first.
  for (size_t i = 0; i < hitCount_; ++i) hits_[i].result.depth = static_cast<int>(i);
  // Topmost first: overlay canvases, then the higher camera depth, the higher sorting order and
  // the later drawn. A button at depth 1 thus comes before its panel at depth 0 on the same
  // canvas.
  std::sort(hits_.begin(), end, [](const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return a.result.depth > b.result.depth;
  });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  CollectHits(screenPoint);
  std::vector<RaycastResult> out;
  out.reserve(hitCount_);
  for (size_t i = 0; i < hitCount_; ++i) out.push_back(hits_[i].result);
  return out;
}

RaycastResult EventSystem::Top(const Vector2& screenPoint) const {
  CollectHits(screenPoint);
  if (hitCount_ == 0) {
    RaycastResult none;
    none.screenPosition = screenPoint;
    return none;
  }
  return hits_.front().result;
}

GameObject* EventSystem::ObjectAt(const Vector2& screenPoint) const { return Top(screenPoint).gameObject.Get(); }

// Answers from the hit stored by the pointer's last press or move, without a new test; false for
// an unknown pointer.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointerData(pointerId);
  return data && data->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second.data : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // Guards against select and deselect handlers that change the selection themselves, which would
  // nest one change inside another.
  if (selecting_) {
    Log::Error("a selection change was asked while the selection was changing; ignored");
    return;
  }
  if (selected == selected_.Get()) return;
  selecting_ = true;
  BaseEventData data;
  data.selectedObject = selected_;
  // The old object is told while it is still the selected one; the new one is told after the
  // switch.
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
  // Drops whatever an earlier press of this pointer left behind.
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

  // Clears a selection the press does not land on, before the down event, so a down handler can
  // then select its own object.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data);
  // An object that handles clicks but not presses still becomes the press target and can be
  // clicked.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // The drag target is fixed here, so it keeps receiving the drag after the pointer leaves it.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  // Sent before any movement is measured, so the handler can still turn the drag threshold off.
  if (data.pointerDrag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag, data);
}

void EventSystem::PointerMove(int pointerId, const Vector2& point) {
  PointerState& state = pointers_[pointerId];
  PointerEventData& data = state.data;
  data.pointerId = pointerId;
  // Needs the old position, so it comes before the overwrite.
  data.delta = point - data.position;
  data.position = point;
  data.pointerCurrentRaycast = Top(point);
  // Without a press only the position and the hit are kept up to date.
  if (state.pressed) ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
    // waits; (6, 8) gives 100 and starts the drag.
    if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    data.eligibleForClick = false;
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag, data);
    // Set after the begin event, whose handler still sees dragging as false. The first drag event
    // follows in this same call.
    data.dragging = true;
  }
  // A press target other than the drag target gets its up event now and is forgotten, so the
  // release sends it neither a second up nor a click.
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
  // Brings the hit and the drag up to date first; this last move may itself start a drag and so
  // cancel the click.
  if (point != it->second.data.position) PointerMove(pointerId, point);
  PointerState& state = pointers_[pointerId];
  PointerEventData& data = state.data;
  data.delta = {0, 0};
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

  ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, data);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the release over the same click handler that was pressed, with no drag begun.
  // Otherwise a running drag is offered as a drop.
  if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress, data);
  else if (data.pointerDrag && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data);
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // Comes after the drop, with the press target already cleared, but with dragging and the drag
  // target still set for the handler to read.
  if (data.pointerDrag && data.dragging) ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, data);
  data.dragging = false;
  data.pointerDrag = nullptr;
  // The pointer's entry stays in the map, so its last hit can still be asked for.
  state.pressed = false;
}

}  // namespace engine
