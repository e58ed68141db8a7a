#include "support/ScreenFaults.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

// A box on the screen, in pixels.
struct Box {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = -std::numeric_limits<float>::max(), y1 = -std::numeric_limits<float>::max();
  void Add(const engine::Vector2& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Box Intersect(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Empty() const { return !(x0 < x1 && y0 < y1); }
};

// Rounding of the layout leaves a little slack: less than half a pixel is no overlap.
constexpr float kSlack = 0.5f;

bool Overlap(const Box& a, const Box& b) {
  const Box i = a.Intersect(b);
  return i.x1 - i.x0 > kSlack && i.y1 - i.y0 > kSlack;
}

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
  Box BoxOf(const engine::Transform& t, const engine::Rect& r) const {
    const engine::Matrix4 world = t.localToWorldMatrix();
    Box box;
    for (const engine::Vector2& c : std::array<engine::Vector2, 4>{
             {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}}})
      box.Add(ToScreen(engine::Vector3(world * engine::Vector4(c, 0, 1))));
    return box;
  }
};

// What the sprites look like, worked out once each.
struct SpriteLook {
  bool flat = true;      // one colour all over
  engine::Color middle;  // the mean colour inside its borders (none: its middle half), alpha-weighted, with its mean alpha
};

SpriteLook LookOf(const engine::Sprite& sprite) {
  // By the texture's version too: a texture made where a freed one was is another.
  static std::map<std::tuple<const engine::Texture*, uint64_t, std::string>, SpriteLook> looks;
  const auto key = std::make_tuple(sprite.texture.get(), sprite.texture->version(), sprite.name);
  if (auto it = looks.find(key); it != looks.end()) return it->second;
  SpriteLook look;
  const engine::Rect& r = sprite.rect;
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  const engine::Color first = sprite.texture->GetPixel(x0, y0);
  double red = 0, green = 0, blue = 0, alpha = 0;
  int count = 0;
  // Rows count from the texture's top, the border's bottom from the sprite's bottom.
  const bool framed = sprite.border != engine::Vector4(0);
  const int left = framed ? static_cast<int>(sprite.border.x) : w / 4;
  const int right = framed ? w - static_cast<int>(sprite.border.z) : w - w / 4;
  const int top = framed ? static_cast<int>(sprite.border.w) : h / 4;
  const int bottom = framed ? h - static_cast<int>(sprite.border.y) : h - h / 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color c = sprite.texture->GetPixel(x0 + x, y0 + y);
      if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) + std::abs(c.a - first.a) > 0.02f)
        look.flat = false;
      if (x < left || x >= right || y < top || y >= bottom) continue;
      red += c.r * c.a, green += c.g * c.a, blue += c.b * c.a, alpha += c.a;
      ++count;
    }
  if (alpha > 0)
    look.middle = engine::Color(static_cast<float>(red / alpha), static_cast<float>(green / alpha),
                                static_cast<float>(blue / alpha), static_cast<float>(alpha / std::max(count, 1)));
  return looks[key] = look;
}

struct Item {
  const engine::Graphic* graphic;
  const engine::Text* text;  // none: an image
  Box box;                   // clipped by the masks and the screen
  Box whole;                 // clipped by the masks only
  float alpha;               // of the canvas groups above it
  bool flat = false;         // an image of one colour all over
  engine::Color colour;      // an image's colour as drawn (its sprite's middle times its colour)
  Box inner;                 // a panel's box less its borders; others: its box
  bool panel = false;        // framed (its sprite has nine-slice borders) and opaque in the middle
  bool mark = false;         // framed and clear in the middle: it marks what lies under it (the aim's frames)
  const engine::Camera* camera;
};

struct Batch {
  const engine::Canvas* canvas;
  int group, order, index;
};

class Collector {
 public:
  explicit Collector(const Box& screen) : screen_(screen) {}

  void Canvas(const engine::Canvas& canvas, float alpha) {
    walkRoot_ = canvas.transform();
    Box everywhere{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Walk(*canvas.transform(), alpha, everywhere, Mapping{canvas.eventCamera()}, false);
  }
  std::vector<Item>& items() { return items_; }

 private:
  void Walk(const engine::Transform& t, float alpha, Box clip, const Mapping& m, bool animated) {
    const engine::GameObject& object = *t.gameObject();
    if (!object.activeSelf()) return;
    if (&t != walkRoot_)
      if (const auto* canvas = object.GetComponent<engine::Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting())
        return;  // drawn in its own turn
    if (const auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->enabled())
      alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    animated = animated || object.GetComponent<engine::Animator>();
    const auto* mask = object.GetComponent<engine::Mask>();
    const bool masks = mask && mask->isActiveAndEnabled();
    if (const auto* graphic = object.GetComponent<engine::Graphic>(); graphic && graphic->enabled() &&
                                                                      !(masks && !mask->showMaskGraphic()))
      Add(*graphic, alpha, clip, m, animated);
    const engine::RectTransform* rt = object.rectTransform();
    if (rt && (masks || (object.GetComponent<engine::RectMask2D>() &&
                         object.GetComponent<engine::RectMask2D>()->isActiveAndEnabled())))
      clip = clip.Intersect(m.BoxOf(t, rt->rect()));
    if (clip.Empty()) return;
    for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), alpha, clip, m, animated);
  }

  void Add(const engine::Graphic& graphic, float alpha, const Box& clip, const Mapping& m, bool animated) {
    alpha *= graphic.rendererColor().a;
    if (!(graphic.color().a * alpha > 0)) return;
    Box box;
    const auto* text = dynamic_cast<const engine::Text*>(&graphic);
    if (animated && !text) return;  // a tapping finger lies over what it points at
    if (text) {
      for (const engine::GlyphQuad& glyph : text->glyphQuads()) {
        const Box g = m.BoxOf(*graphic.transform(), glyph.box);
        box.Add({g.x0, g.y0});
        box.Add({g.x1, g.y1});
      }
    } else {
      const engine::Matrix4 world = graphic.transform()->localToWorldMatrix();
      for (const engine::UIVertex& v : graphic.mesh().vertices())
        box.Add(m.ToScreen(engine::Vector3(world * engine::Vector4(v.position, 1))));
    }
    Item item{&graphic, text, box.Intersect(clip).Intersect(screen_), box.Intersect(clip), alpha};
    item.camera = m.camera;
    if (item.box.Empty()) return;
    item.inner = item.whole;
    if (!text) Look(item, m);
    items_.push_back(item);
  }

  // An image's colour, whether it is flat, and its frame's inside.
  static void Look(Item& item, const Mapping& m) {
    item.colour = item.graphic->color();
    const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
    const std::shared_ptr<const engine::Sprite> sprite = image ? image->sprite() : nullptr;
    if (!sprite || !sprite->texture) {
      // No sprite draws a flat rectangle; a raw image is flat without its texture.
      const auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic);
      item.flat = !raw || !raw->texture();
      return;
    }
    const SpriteLook look = LookOf(*sprite);
    item.flat = look.flat;
    item.colour = item.colour * look.middle;
    // A frame or ring clear in the middle (the aim's brackets and circles) marks what lies under it.
    item.mark = item.colour.a < 0.5f;
    const engine::Vector4& b = sprite->border;
    if (b == engine::Vector4(0) || image->type() == engine::Image::Type::Filled || item.colour.a < 0.99f) return;
    // A sliced image's borders keep their size; a whole one stretches them with the sprite.
    const engine::Rect r = image->rectTransform()->rect();
    engine::Vector2 scale(1, 1);
    if (image->type() != engine::Image::Type::Sliced)
      scale = {r.width / sprite->rect.width, r.height / sprite->rect.height};
    float left = b.x * scale.x, bottom = b.y * scale.y, right = b.z * scale.x, top = b.w * scale.y;
    if (left + right > r.width) left = right = r.width / 2;
    if (bottom + top > r.height) bottom = top = r.height / 2;
    item.panel = true;
    item.inner = m.BoxOf(*image->transform(),
                         engine::Rect::MinMax(r.xMin() + left, r.yMin() + bottom, r.xMax() - right, r.yMax() - top));
  }

  Box screen_;
  const engine::Transform* walkRoot_ = nullptr;
  std::vector<Item> items_;
};

// The alpha of the canvas groups above a nested canvas, as its parents pass it down.
float AlphaAbove(const engine::Transform& t) {
  float alpha = 1;
  for (const engine::Transform* up = t.parent(); up; up = up->parent()) {
    const auto* group = up->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group || !group->enabled()) continue;
    alpha *= group->alpha();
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
  const std::string at = fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", item.whole.x0, item.whole.x1, item.whole.y0, item.whole.y1);
  return item.text ? fmt::format("text {} \"{}\" {}", path, item.text->text(), at) : fmt::format("image {} {}", path, at);
}

bool Within(const engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// Whether the two graphics are parts of one widget: their nearest common
// ancestor is smaller than the screen (not a layer the screens fill).
bool Related(const Item& a, const Item& b, const Box& screen) {
  const engine::Transform* common = a.graphic->transform();
  while (common && !Within(b.graphic->transform(), common)) common = common->parent();
  if (!common) return false;
  const engine::RectTransform* rt = common->gameObject()->rectTransform();
  return rt && !Holds(Mapping{a.camera}.BoxOf(*common, rt->rect()), screen);
}

// Whether a tween that ends moves the object or one above it (a button
// sliding in is on its way; an endless nudge or pulse is where it stays).
bool Moving(const engine::Transform& t) {
  for (const engine::Transform* up = &t; up; up = up->parent()) {
    bool passing = false;
    engine::TweenManager::Current().ForEach(up, [&passing](engine::Tween& tween) { passing |= tween.loops() >= 0; });
    if (passing) return true;
  }
  return false;
}

// Whether the text items[j] lies on a background drawn over the image
// items[i] (or on that image itself): what lies under its own badge is hidden.
bool OnBackground(const std::vector<Item>& items, size_t i, size_t j) {
  for (size_t k = i; k < j; ++k)
    if (!items[k].text && Holds(items[k].box, items[j].box)) return true;
  return false;
}

// Whether every line of the text, laid out whole, fits its box.
bool Fits(const engine::Text& text) {
  if (text.text().empty()) return true;
  engine::TextGenerationSettings s;
  s.fontSize = static_cast<float>(text.drawnFontSize());
  s.lineSpacing = text.lineSpacing();
  s.richText = text.richText();
  s.alignment = text.alignment();
  s.wrap = text.horizontalOverflow() == engine::HorizontalWrapMode::Wrap;
  s.rect = text.rectTransform()->rect();
  const engine::TextLayout whole = engine::TextGenerator::Generate(engine::Font::Default(), text.text(), s);
  return whole.width <= s.rect.width + kSlack && whole.height <= s.rect.height + kSlack;
}

// Relative luminance and contrast, as the web's accessibility guidelines count them.
float Luminance(const engine::Color& c) {
  const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(const engine::Color& top, float alpha, const engine::Color& under) {
  return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
          top.b * alpha + under.b * (1 - alpha), 1};
}

constexpr float kLeastContrast = 3;
// A flat image narrower than this share of the screen's width is a line.
constexpr float kLeastPicture = 1.0f / 30;

// The colour under the text items[j]: the images from `first` on that hold
// it, blended in order from the last opaque one; none when the world shows through.
std::optional<engine::Color> BackgroundOf(const std::vector<Item>& items, size_t first, size_t j) {
  std::optional<engine::Color> under;
  for (size_t k = first; k < j; ++k) {
    const Item& i = items[k];
    if (i.text || !Holds(i.box, items[j].box)) continue;
    const float a = i.colour.a * i.alpha;
    if (a >= 0.99f)
      under = engine::Color(i.colour.r, i.colour.g, i.colour.b, 1);
    else if (under)
      under = Over(i.colour, a, *under);
  }
  return under;
}

// The lowest contrast of the text's colours (its own, or its outline's where it has one) with its background.
float ContrastOf(const Item& text, const engine::Color& background) {
  float outline = 0;
  if (const auto* o = text.graphic->gameObject()->GetComponent<engine::Outline>(); o && o->isActiveAndEnabled())
    outline = Contrast(Over(o->effectColor(), o->effectColor().a * text.alpha, background), background);
  float least = std::numeric_limits<float>::max();
  for (const engine::Color& c : engine::TextGenerator::DisplayedColors(text.text->text(), text.text->richText(), text.graphic->color()))
    least = std::min(least, std::max(outline, Contrast(Over(c, c.a * text.alpha, background), background)));
  return least;
}

}  // namespace

std::vector<std::string> ScreenFaults() {
  const Box screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  std::vector<Batch> batches;
  engine::Engine& engine = engine::Engine::Current();
  const auto collect = [&batches](engine::GameObject* root) {
    if (!root->activeSelf()) return;
    for (const engine::Canvas* canvas : root->GetComponentsInChildren<engine::Canvas>()) {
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
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  std::vector<std::string> faults;
  for (size_t j = 0; j < items.size(); ++j) {
    const Item& item = items[j];
    const bool backdrop = !item.text && Holds(item.whole, screen);
    if (!backdrop && !Holds(screen, item.whole)) faults.push_back(fmt::format("{} is partly off the screen", Name(item)));
    if (item.text && !Fits(*item.text)) faults.push_back(fmt::format("{} is cut: its lines do not fit its box", Name(item)));
    if (item.text && !item.text->text().empty())
      if (const std::optional<engine::Color> background = BackgroundOf(items, 0, j))
        if (const float contrast = ContrastOf(item, *background); contrast < kLeastContrast)
          faults.push_back(fmt::format("{} is faint: contrast {:.1f} with its background", Name(item), contrast));
  }
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& under = items[i];
      const Item& over = items[j];
      if (!Overlap(under.box, over.box)) continue;
      // Two graphics that tweens both move (a counter popping over its burst) pass each other.
      if ((under.text || over.text) && !under.mark && !over.mark && !(!under.text && OnBackground(items, i, j)) &&
          !(Moving(*under.graphic->transform()) && Moving(*over.graphic->transform())))
        faults.push_back(fmt::format("{} overlaps {}", Name(over), Name(under)));
      for (const auto& [frame, other] : {std::pair{&under, &over}, std::pair{&over, &under}})
        if (frame->panel && !other->mark && !Holds(frame->inner, other->box) && !Holds(other->box, frame->box) &&
            !Related(*frame, *other, screen))
          faults.push_back(fmt::format("{} lies across the border of {}", Name(*other), Name(*frame)));
    }
  // What should show something: an opaque flat image with nothing on it, a button with no label or icon.
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.text) continue;
    const auto shows = [&](size_t j) {
      const Item& on = items[j];
      return Overlap(item.box, on.box) && (on.text ? !on.text->text().empty() : !on.flat);
    };
    bool covered = false;
    for (size_t j = i + 1; j < items.size() && !covered; ++j) covered = shows(j);
    // A line (an underline, a divider) is flat by design.
    const bool line = std::min(item.whole.x1 - item.whole.x0, item.whole.y1 - item.whole.y0) < screen.x1 * kLeastPicture;
    // A filled image is a meter: how much of it shows is what it tells.
    const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
    const bool meter = image && image->type() == engine::Image::Type::Filled;
    if (item.flat && !line && !meter && item.colour.a * item.alpha >= 0.99f && !Holds(item.whole, screen) && !covered)
      faults.push_back(fmt::format("{} is blank: one colour with nothing on it", Name(item)));
    const engine::GameObject* object = item.graphic->gameObject();
    if (Holds(item.whole, screen)) continue;  // a backdrop tapped to go on
    // A button: a visible graphic on an object that takes presses.
    const std::vector<engine::Component*> parts = object->GetComponents<engine::Component>();
    if (std::none_of(parts.begin(), parts.end(), [](engine::Component* c) {
          return dynamic_cast<engine::IPointerDownHandler*>(c) || dynamic_cast<engine::IPointerClickHandler*>(c);
        }))
      continue;
    bool labelled = false;
    for (size_t j = i + 1; j < items.size() && !labelled; ++j)
      labelled = Within(items[j].graphic->transform(), object->transform()) && shows(j);
    if (!labelled) faults.push_back(fmt::format("{} is a button with no label or icon", Name(item)));
  }
  return faults;
}
