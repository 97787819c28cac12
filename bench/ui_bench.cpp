// A UI frame of 300 elements: the layout pass and a hit test, against a flat
// loop that computes the same 300 rectangles and tests the same point.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_feed.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "ratio.h"

namespace bistro {
namespace {

// Builds one screen of panels and icon cells and times three jobs on it: layout with a raycast,
// building the draw list, and a flat-array version of the rectangle arithmetic. The flat version
// has grid positions worked out in advance, so its numbers must follow any change to the row or
// cell sizes in Screen300. BISTRO_RATIO compares only the layout benchmark with the flat one.
constexpr int kRows = 20;
constexpr int kCellsPerRow = 14;  // 20 rows + 280 cells = 300 elements
// In the flat version this point hits two rectangles: row 9, which spans y 966..1056, and its cell
// 3, which spans x 242..312 and y 986..1056.
const Vector2 kProbe{300, 1000};

// A screen of 20 panels, each a grid of 14 icon cells; every 7th cell has a label.
struct Screen300 {
  World world;
  ui::Canvas* canvas = nullptr;
  int elements = 0;

  Screen300() {
    InputFeed::SetScreenSize(1080, 1920);
    // The registry is shared by the whole process, so later screens skip the load. The path starts
    // from this source file, not from the working directory.
    if (!ui::SpriteRegistry::Global().Has("coin"))
      ui::SpriteRegistry::Global().LoadFile(
          (std::filesystem::path(__FILE__).parent_path() / "../assets/sprites.json").string());
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<ui::RectTransform>();
    canvas = root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::GraphicRaycaster>();
    for (int r = 0; r < kRows; ++r) {
      GameObject* row = world.CreateGameObject("Row", &root->transform());
      auto* rt = row->AddComponent<ui::RectTransform>();
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->pivot = {0.5f, 1};
      // Rows are 90 high and 96 apart; the last one ends 19 * 96 + 90 = 1914 below the top, inside
      // the 1920 screen.
      rt->anchoredPosition = {0, -96.0f * r};
      // With anchors stretched across the width, -40 gives 1080 - 40 = 1040. Fourteen cells and
      // their gaps need 14 * 70 + 13 * 4 = 1032, so they fit in one line.
      rt->sizeDelta = {-40, 90};
      row->AddComponent<ui::Image>()->sprite = "panel";
      auto* grid = row->AddComponent<ui::GridLayoutGroup>();
      grid->cellSize = {70, 70};
      grid->spacing = {4, 4};
      ++elements;
      for (int c = 0; c < kCellsPerRow; ++c) {
        GameObject* cell = world.CreateGameObject("Cell", &row->transform());
        cell->AddComponent<ui::RectTransform>();
        cell->AddComponent<ui::Image>()->sprite = "coin";
        // Only cells 0 and 7 match, which makes 40 labels on the screen.
        if (c % 7 == 0) cell->AddComponent<ui::Text>()->text = "x" + std::to_string(c) + " 金币";
        ++elements;
      }
    }
  }
};

void BM_UiFrame300(benchmark::State& state) {
  Screen300 s;
  ui::UiSystem& ui = s.world.GetSystem<ui::UiSystem>();
  size_t hits = 0;
  for (auto _ : state) {
    ui.Layout({1080, 1920});
    hits += ui.Raycast(kProbe).size();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiFrame300)->Unit(benchmark::kMicrosecond);

// Layout, then the drawing commands (texts laid out once and kept), into one reused list.
void BM_UiDrawList300(benchmark::State& state) {
  Screen300 s;
  ui::UiDrawList list;
  int commands = 0;
  for (auto _ : state) {
    ui::BuildUiDrawList(s.world, 1080, 1920, list);
    commands += list.commandCount();
  }
  benchmark::DoNotOptimize(commands);
}
BENCHMARK(BM_UiDrawList300)->Unit(benchmark::kMicrosecond);

// The reference: the same 300 rectangles from anchors in flat arrays, and the point tested against each.
void BM_FlatRects300(benchmark::State& state) {
  struct Flat {
    int parent;
    Vector2 anchorMin, anchorMax, pivot, position, size;
  };
  std::vector<Flat> nodes;
  for (int r = 0; r < kRows; ++r) {
    // The row goes in before its cells, so the timed loop has computed a parent's rectangle by the
    // time a child reads it.
    int row = static_cast<int>(nodes.size());
    nodes.push_back({-1, {0, 1}, {1, 1}, {0.5f, 1}, {0, -96.0f * r}, {-40, 90}});
    for (int c = 0; c < kCellsPerRow; ++c)
      nodes.push_back({row, {0, 1}, {0, 1}, {0.5f, 0.5f}, {35 + 74.0f * c, -35}, {70, 70}});
  }
  std::vector<ui::Rect> rects(nodes.size());
  const float scale = 1;
  const Vector2 canvas{1080, 1920};
  size_t hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Flat& n = nodes[i];
      Vector2 pmin = n.parent < 0 ? Vector2{0, 0} : rects[n.parent].min();
      Vector2 psize = n.parent < 0 ? canvas : rects[n.parent].size();
      Vector2 aMin = pmin + n.anchorMin * psize, aMax = pmin + n.anchorMax * psize;
      Vector2 size = (aMax - aMin) + n.size;
      // Finds the pivot's point between the anchors, adds the offset, then steps back by the
      // pivot's share of the size to reach the minimum corner. For row 0, x is 540 - 520 = 20 and
      // y is 1920 - 90 = 1830.
      Vector2 at = aMin + (aMax - aMin) * n.pivot + n.position - n.pivot * size;
      rects[i] = {at.x * scale, at.y * scale, size.x * scale, size.y * scale};
    }
    for (size_t i = rects.size(); i-- > 0;) hits += rects[i].Contains(kProbe);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FlatRects300)->Unit(benchmark::kMicrosecond);

BISTRO_RATIO("ui_frame_300", "BM_UiFrame300", "BM_FlatRects300");

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
