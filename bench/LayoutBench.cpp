// The UI layout pass on a screen of 200 layout groups (20 columns of 9 rows,
// each row three elements): a frame with one group changed, and one with
// every group re-laid, each against the same frame with nothing changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using bench::AgainstReference;
using bench::QuietEngine;

constexpr float kDt = 1.0f / 60;

// The tree is built in the constructor, canvas first, then columns, rows and cells, through static
// calls that take no engine; both benchmarks therefore set up their QuietEngine before it. Nothing
// here is owned: rows holds plain pointers that are good only as long as the objects live.
struct Screen200 {
  Screen200() {
    engine::GameObject* canvas = engine::GameObject::CreateUI("canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int c = 0; c < 20; ++c) {
      engine::GameObject* column = Make("column", canvas);
      column->AddComponent<engine::VerticalLayoutGroup>()->SetSpacing(4);
      for (int r = 0; r < 9; ++r) {
        engine::GameObject* row = Make("row", column);
        rows.push_back(row->AddComponent<engine::HorizontalLayoutGroup>());
        for (int e = 0; e < 3; ++e) {
          auto* element = Make("cell", row)->AddComponent<engine::LayoutElement>();
          // The three cells of a row differ in width (10, 15 and 20 for e = 0, 1, 2) but share one
          // height.
          element->SetPreferredWidth(static_cast<float>(10 + e * 5));
          element->SetPreferredHeight(20);
        }
      }
    }
    // 20 columns of 9 rows leave 180 entries in rows; the column groups are not kept there, so
    // they are added to reach 200.
    groups = static_cast<int>(rows.size()) + 20;
  }
  static engine::GameObject* Make(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::CreateUI(name);
    object->transform()->SetParent(parent->transform(), false);
    return object;
  }
  std::vector<engine::HorizontalLayoutGroup*> rows;
  int groups = 0;
};

void BM_LayoutOneGroupChanged(benchmark::State& state) {
  QuietEngine e;
  Screen200 screen;
  // Takes the first frame after the build outside the measurement.
  e.engine.Step(kDt);
  size_t next = 0;
  float spacing = 1;
  AgainstReference(
      state,
      [&] {
        screen.rows[next]->SetSpacing(spacing);
        next = (next + 1) % screen.rows.size();
        // After a full lap of 180 rows the value flips, 3 - 1 = 2 and then 3 - 2 = 1, so a row
        // never gets the spacing it was given on the lap before.
        if (next == 0) spacing = 3 - spacing;
        e.engine.Step(kDt);
      },
      [&] { e.engine.Step(kDt); }, [&] { e.engine.Step(kDt); });
  state.counters["groups"] = screen.groups;
}
BENCHMARK(BM_LayoutOneGroupChanged);

void BM_LayoutEveryGroupChanged(benchmark::State& state) {
  QuietEngine e;
  Screen200 screen;
  e.engine.Step(kDt);
  AgainstReference(
      state,
      [&] {
        // Marks the 180 row groups by hand and leaves their spacing alone, so the work comes from
        // the mark and not from a new value.
        for (engine::HorizontalLayoutGroup* row : screen.rows)
          engine::LayoutRebuilder::MarkLayoutForRebuild(row->gameObject()->rectTransform());
        e.engine.Step(kDt);
      },
      [&] { e.engine.Step(kDt); }, [&] { e.engine.Step(kDt); });
  state.counters["groups"] = screen.groups;
}
BENCHMARK(BM_LayoutEveryGroupChanged);

}  // namespace
