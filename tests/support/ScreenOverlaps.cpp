/*
 * Gathers the canvases of the loaded scenes and the survivor scene, sorts them into drawing order
 * and flattens them into one list of visible graphics with screen boxes, which it then compares
 * pair by pair. Position in that list is the sole record of what lies over what. The batches must
 * therefore be sorted before they are walked, and the walk must add a parent before its children.
 * The list is cut at the last full-screen image before the comparison starts.
 */
#include "support/ScreenOverlaps.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace {

// A box on the screen, in pixels.
struct Box {
  // Starts inside out, so the first Add sets both corners, and a box that never got a point still
  // counts as empty, even after Intersect.
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = -std::numeric_limits<float>::max(), y1 = -std::numeric_limits<float>::max();
  void Add(const engine::Vector2& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // Boxes that do not meet give a corner pair in the wrong order, not a clamped one; Empty and
  // Overlap rely on that.
  Box Intersect(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Empty() const { return !(x0 < x1 && y0 < y1); }
};

// Rounding of the layout leaves a little slack: less than half a pixel is no overlap.
constexpr float kSlack = 0.5f;

// Both axes must share more than the slack: 0..10 and 9.6..20 share 0.4 pixels and pass as apart,
// 0..10 and 9..20 share 1 and count.
bool Overlap(const Box& a, const Box& b) {
  const Box i = a.Intersect(b);
  return i.x1 - i.x0 > kSlack && i.y1 - i.y0 > kSlack;
}

// The slack works in favour of the outer box: 0..100 still holds -0.4..100.4.
bool Holds(const Box& outer, const Box& inner) {
  return outer.x0 <= inner.x0 + kSlack && outer.y0 <= inner.y0 + kSlack && outer.x1 >= inner.x1 - kSlack &&
         outer.y1 >= inner.y1 - kSlack;
}

// Local rectangles of an object through its canvas to the screen.
struct Mapping {
  const engine::Camera* camera;  // none: world units are pixels
  engine::Vector2 ToScreen(const engine::Vector3& world) const {
    if (!camera) return {world.x, world.y};
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Maps all four corners because a rotated rectangle can have its extremes at any of them; the
  // result is the upright box around it.
  Box BoxOf(const engine::Transform& t, float x0, float y0, float x1, float y1) const {
    const engine::Matrix4 world = t.localToWorldMatrix();
    Box box;
    for (const engine::Vector2& c : std::array<engine::Vector2, 4>{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}})
      box.Add(ToScreen(engine::Vector3(world * engine::Vector4(c, 0, 1))));
    return box;
  }
};

// The pointers are borrowed from the scene, so an item is good only while its objects live. The
// box is already clipped and never empty.
struct Item {
  const engine::Graphic* graphic;
  const engine::Text* text;  // none: an image
  Box box;
};

// Sort key of one canvas: group 0 has an event camera, group 1 has none, and index is the order of
// discovery, which settles ties.
struct Batch {
  const engine::Canvas* canvas;
  int group, order, index;
};

class Collector {
 public:
  explicit Collector(const Box& screen) : screen_(screen) {}

  void Canvas(const engine::Canvas& canvas, float alpha) {
    // Must be set before the walk: a nested canvas with its own sorting would otherwise be skipped
    // in its own turn too.
    walkRoot_ = canvas.transform();
    Walk(*canvas.transform(), alpha, screen_, Mapping{canvas.eventCamera()}, false);
  }
  std::vector<Item>& items() { return items_; }

 private:
  // Depth first, the object before its children and siblings by index. Alpha, clip and animated
  // are passed by value, so a change reaches the subtree but not the siblings.
  void Walk(const engine::Transform& t, float alpha, Box clip, const Mapping& m, bool animated) {
    const engine::GameObject& object = *t.gameObject();
    if (!object.activeSelf()) return;
    if (&t != walkRoot_)
      if (const auto* canvas = object.GetComponent<engine::Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting())
        return;  // drawn in its own turn
    // A group at 0.5 inside another at 0.5 gives 0.25, or 0.5 if it ignores its parents.
    if (const auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->enabled())
      alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    animated = animated || object.GetComponent<engine::Animator>();
    const auto* mask = object.GetComponent<engine::Mask>();
    const bool masks = mask && mask->isActiveAndEnabled();
    // Added before the clip narrows below, so a mask's own graphic is cut only by the masks above
    // it. A hidden mask graphic is left out but still clips its children.
    if (const auto* graphic = object.GetComponent<engine::Graphic>(); graphic && graphic->enabled() &&
                                                                      !(masks && !mask->showMaskGraphic()))
      Add(*graphic, alpha, clip, m, animated);
    const engine::RectTransform* rt = object.rectTransform();
    if (rt && (masks || (object.GetComponent<engine::RectMask2D>() &&
                         object.GetComponent<engine::RectMask2D>()->isActiveAndEnabled()))) {
      const engine::Rect r = rt->rect();
      clip = clip.Intersect(m.BoxOf(t, r.xMin(), r.yMin(), r.xMax(), r.yMax()));
    }
    // Clips only shrink on the way down, so nothing further below could show.
    if (clip.Empty()) return;
    for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), alpha, clip, m, animated);
  }

  void Add(const engine::Graphic& graphic, float alpha, const Box& clip, const Mapping& m, bool animated) {
    // One zero among the three alphas is enough to hide the graphic.
    if (!(graphic.color().a * graphic.rendererColor().a * alpha > 0)) return;
    Box box;
    const auto* text = dynamic_cast<const engine::Text*>(&graphic);
    if (animated && !text) return;  // a tapping finger lies over what it points at
    if (text) {
      for (const engine::GlyphQuad& glyph : text->glyphQuads()) {
        const Box g = m.BoxOf(*graphic.transform(), glyph.box.xMin(), glyph.box.yMin(), glyph.box.xMax(), glyph.box.yMax());
        box.Add({g.x0, g.y0});
        box.Add({g.x1, g.y1});
      }
    } else {
      const engine::Matrix4 world = graphic.transform()->localToWorldMatrix();
      for (const engine::UIVertex& v : graphic.mesh().vertices())
        box.Add(m.ToScreen(engine::Vector3(world * engine::Vector4(v.position, 1))));
    }
    // A text without glyphs or a mesh without vertices leaves the box inside out, and it is
    // dropped here.
    box = box.Intersect(clip);
    if (!box.Empty()) items_.push_back({&graphic, text, box});
  }

  Box screen_;
  const engine::Transform* walkRoot_ = nullptr;
  std::vector<Item> items_;
};

// The alpha of the canvas groups above a nested canvas, as its parents pass it down.
float AlphaAbove(const engine::Transform& t) {
  // Begins at the parent because Walk applies the canvas's own group itself; starting at the
  // canvas would count that group twice.
  float alpha = 1;
  for (const engine::Transform* up = t.parent(); up; up = up->parent()) {
    const auto* group = up->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group || !group->enabled()) continue;
    alpha *= group->alpha();
    // Comes after the multiplication, since such a group still applies its own alpha and shuts out
    // only those above it.
    if (group->ignoreParentGroups()) break;
  }
  return alpha;
}

std::string Path(const engine::Transform* t) {
  std::string path = t->gameObject()->name();
  for (const engine::Transform* up = t->parent(); up; up = up->parent()) path = up->gameObject()->name() + "/" + path;
  return path;
}

std::string Name(const Item& item) {
  const std::string path = Path(item.graphic->transform());
  const std::string at = fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", item.box.x0, item.box.x1, item.box.y0, item.box.y1);
  return item.text ? fmt::format("text {} \"{}\" {}", path, item.text->text(), at) : fmt::format("image {} {}", path, at);
}

// Whether the text items[j] lies on a background drawn over the image
// items[i] (or on that image itself): what lies under its own badge is hidden.
bool OnBackground(const std::vector<Item>& items, size_t i, size_t j) {
  // Starts at i itself, so an image directly behind its label passes. With icon, badge and number
  // at 0, 1 and 2, the badge holds the number, so icon and number are no fault.
  for (size_t k = i; k < j; ++k)
    if (!items[k].text && Holds(items[k].box, items[j].box)) return true;
  return false;
}

}  // namespace

std::vector<std::string> ScreenOverlaps() {
  const Box screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  std::vector<Batch> batches;
  engine::Engine& engine = engine::Engine::Current();
  const auto collect = [&batches](engine::GameObject* root) {
    if (!root->activeSelf()) return;
    for (const engine::Canvas* canvas : root->GetComponentsInChildren<engine::Canvas>()) {
      // A nested canvas without its own sorting is walked as part of its parent; a batch of its
      // own would list its graphics twice.
      if (!canvas->isActiveAndEnabled() || (!canvas->isRootCanvas() && !canvas->overrideSorting())) continue;
      // A world-space canvas (a life bar over a monster) is part of the world behind the screens.
      if (canvas->rootCanvas()->renderMode() == engine::RenderMode::WorldSpace) continue;
      batches.push_back({canvas, canvas->eventCamera() ? 0 : 1, canvas->effectiveSortingOrder(),
                         static_cast<int>(batches.size())});
    }
  };
  for (const auto& scene : engine.scenes())
    for (engine::GameObject* root : scene->rootObjects()) collect(root);
  for (engine::GameObject* root : engine.survivorScene()->rootObjects()) collect(root);
  // The order the canvases draw in: camera canvases, then overlays, each by sorting order.
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.group != b.group ? a.group < b.group : a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  Collector collector(screen);
  for (const Batch& batch : batches)
    collector.Canvas(*batch.canvas, batch.canvas->isRootCanvas() ? 1.0f : AlphaAbove(*batch.canvas->transform()));
  std::vector<Item>& items = collector.items();
  // What lies under the last backdrop belongs to the screen behind it.
  for (size_t i = items.size(); i-- > 0;)
    if (!items[i].text && Holds(items[i].box, screen)) {
      // Keeps the backdrop itself, now at index 0, so it can still serve as a background: found at
      // 5, it drops 0 to 4. With no full-screen image the list stays whole.
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  std::vector<std::string> faults;
  // Since j starts past i, each pair is met once and the second is the one drawn later.
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& under = items[i];
      const Item& over = items[j];
      if ((!under.text && !over.text) || !Overlap(under.box, over.box)) continue;
      // With an image below, the upper item must be a text here, as pairs of images were skipped
      // above. An image drawn over a text never gets this exemption.
      if (!under.text && OnBackground(items, i, j)) continue;
      faults.push_back(fmt::format("{} overlaps {}", Name(over), Name(under)));
    }
  return faults;
}
