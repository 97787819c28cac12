// A world with a screen-space canvas and helpers that build UI elements.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input_feed.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/ui_layout.h"
#include "world_fixture.h"

namespace bistro::testing {

// The world owns all objects made here, so the raw pointers the helpers return are good only until
// TearDown.
class UiFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The text measurer is global. It is cleared before and after a test, so that one installed
    // elsewhere cannot change the text sizes expected here.
    ui::SetTextMeasurer(nullptr);
    canvas = MakeCanvas("Canvas");
  }
  void TearDown() override {
    WorldFixture::TearDown();
    ui::SetTextMeasurer(nullptr);
  }

  ui::Canvas* MakeCanvas(const char* name, int sortingOrder = 0, bool raycaster = true) {
    GameObject* go = world->CreateGameObject(name);
    // Position and size of a canvas live in its RectTransform, which the world-space tests fetch
    // to set its size.
    go->AddComponent<ui::RectTransform>();
    auto* c = go->AddComponent<ui::Canvas>();
    c->sortingOrder = sortingOrder;
    if (raycaster) go->AddComponent<ui::GraphicRaycaster>();
    return c;
  }

  // An element under `parent` (a canvas or another element).
  ui::RectTransform* Element(const char* name, Component* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                             Vector2 position, Vector2 size) {
    // `parent` is dereferenced, so it must not be null. `size` is added to the span between the
    // anchors: with anchors 0 to 1 in a parent 1080 wide, -100 gives 980.
    GameObject* go = world->CreateGameObject(name, &parent->transform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }
  // A centred box `size` big at `position` from its parent's centre.
  ui::RectTransform* Box(const char* name, Component* parent, Vector2 position, Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  ui::Image* Img(ui::RectTransform* rt, Color color = {1, 1, 1, 1}) {
    auto* img = rt->gameObject().AddComponent<ui::Image>();
    img->color = color;
    return img;
  }

  void Layout(int w = 1080, int h = 1920) {
    // Input and layout get the same size, so touch positions and rectangles agree.
    InputFeed::SetScreenSize(w, h);
    ui::LayoutUi(*world, w, h);
  }

  ui::Canvas* canvas = nullptr;
};

// `x` and `y` are the bottom-left corner. A failure is reported at these lines and not at the
// caller's, so loops add a SCOPED_TRACE.
inline void ExpectRect(const ui::Rect& r, float x, float y, float w, float h, float eps = 0.01f) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

}  // namespace bistro::testing
