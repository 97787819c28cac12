/*
 * Builds small screens of overlapping UI elements, feeds them touches and checks which objects are
 * hit, which handlers hear about it and how controls react. The fixture adds an EventSystem to the
 * world that UiFixture sets up. Some tests ask it for hits directly through NamesAt. Others go the
 * whole way: Touch, Drag and Release put input into InputFeed and run one frame, in which the
 * EventSystem turns it into presses, clicks and slider moves. Positions are screen pixels with y
 * upwards.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

// Hears presses on its object (the way a patience display does).
class PressProbe : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
  BISTRO_COMPONENT(PressProbe)
 public:
  template <class V>
  void Fields(V&) {}
  int downs = 0, ups = 0;
  void OnPointerDown(const ui::PointerEventData&) override { ++downs; }
  void OnPointerUp(const ui::PointerEventData&) override { ++ups; }
};
BISTRO_COMPONENT_IMPL(PressProbe)

class EventSystemTest : public UiFixture {
 protected:
  // The base SetUp must come first, because it creates the world that the EventSystem is added to.
  void SetUp() override {
    UiFixture::SetUp();
    events = world->CreateGameObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  // Keeps the order RaycastAll returns, topmost hit first, so comparing the lists checks the order
  // as well as the hits.
  std::vector<std::string> NamesAt(Vector2 p) {
    std::vector<std::string> out;
    for (auto& hit : events->RaycastAll(p)) out.push_back(hit.gameObject->name);
    return out;
  }
  // The Image gives the button something a touch can hit. The listener keeps the raw `clicks`
  // pointer, so the counter has to outlive any click on the button.
  ui::Button* MakeButton(const char* name, Component* parent, Vector2 position, Vector2 size, int* clicks) {
    ui::RectTransform* rt = Box(name, parent, position, size);
    Img(rt);
    auto* b = rt->gameObject().AddComponent<ui::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // The input only takes effect when a frame runs, so each helper runs exactly one. Down, move and
  // up therefore land in separate frames.
  void Touch(Vector2 p) {
    InputFeed::SetTouch(true, p);
    RunFrames(1);
  }
  void Drag(Vector2 p) {
    InputFeed::MoveTouch(p);
    RunFrames(1);
  }
  void Release(Vector2 p) {
    InputFeed::SetTouch(false, p);
    RunFrames(1);
  }
  ui::EventSystem* events = nullptr;
  // The middle of the 1080 x 1920 screen, where a Box at {0, 0} on the main canvas is centred.
  const Vector2 kCentre{540, 960};
};

TEST_F(EventSystemTest, HitsComeTopFirstInDrawOrderReversed) {
  Img(Box("Back", canvas, {0, 0}, {400, 400}));
  ui::RectTransform* front = Box("Front", canvas, {100, 0}, {400, 400});
  Img(front);
  Img(Box("Badge", front, {0, 0}, {50, 50}));
  ui::Canvas* popup = MakeCanvas("Popup", 5);
  Img(Box("Dim", popup, {0, 0}, {300, 300}));
  ui::Canvas* below = MakeCanvas("Below", -1);
  Img(Box("Floor", below, {0, 0}, {2000, 2000}));
  Layout();

  // At x = 640 all five overlap: Dim spans 390 to 690, Badge 615 to 665, Front 440 to 840 and Back
  // 340 to 740. At x = 360 only Back and Floor are left. Popup (order 5) beats the main canvas
  // (0), which beats Below (-1), whatever order they were created in.
  EXPECT_EQ(NamesAt({640, 960}), (std::vector<std::string>{"Dim", "Badge", "Front", "Back", "Floor"}));
  EXPECT_EQ(NamesAt({360, 960}), (std::vector<std::string>{"Back", "Floor"}));
  EXPECT_EQ(NamesAt({1000, 100}), (std::vector<std::string>{"Floor"}));
  // As first sibling Front is drawn before Back, and its child Badge moves down with it. The other
  // canvases keep their places.
  front->transform().SetSiblingIndex(0);
  Layout();
  EXPECT_EQ(NamesAt({640, 960}), (std::vector<std::string>{"Dim", "Back", "Badge", "Front", "Floor"}));
}

TEST_F(EventSystemTest, OnlyActiveRaycastTargetsOnCanvasesWithARaycasterAreHit) {
  ui::Image* off = Img(Box("NoTarget", canvas, {0, 0}, {100, 100}));
  off->raycastTarget = false;
  ui::RectTransform* hidden = Box("Hidden", canvas, {0, 0}, {100, 100});
  Img(hidden);
  hidden->gameObject().SetActive(false);
  ui::Image* disabled = Img(Box("Disabled", canvas, {0, 0}, {100, 100}));
  disabled->SetEnabled(false);
  // Order 10 puts this canvas above the main one, so Overlay would head the list if a missing
  // raycaster did not rule it out.
  ui::Canvas* deaf = MakeCanvas("Deaf", 10, false);
  Img(Box("Overlay", deaf, {0, 0}, {100, 100}));
  Img(Box("Target", canvas, {0, 0}, {10, 10}));
  Layout();
  EXPECT_EQ(NamesAt(kCentre), (std::vector<std::string>{"Target"}));
  EXPECT_EQ(deaf->gameObject().GetComponent<ui::GraphicRaycaster>(), nullptr);

  ui::GraphicRaycaster* raycaster = canvas->GetComponent<ui::GraphicRaycaster>();
  // One hit from the raycaster itself shows that the three excluded images are dropped there.
  // Disabling it then silences the whole canvas, Target included.
  ASSERT_EQ(raycaster->Raycast(kCentre).size(), 1u);
  raycaster->SetEnabled(false);
  EXPECT_TRUE(NamesAt(kCentre).empty());
}

TEST_F(EventSystemTest, CanvasGroupsDecideWhetherTouchesStopOrPassThrough) {
  struct Case {
    const char* name;
    bool outerBlocks, innerBlocks, innerIgnoresParents;
    std::vector<std::string> hits;
  };
  // A graphic is hit only if the groups above it all block, counting upwards until one that
  // ignores its parents. In the last row Card's own group ends the search, so Card is hit although
  // Panel, under the group that lets touches through, is not.
  const Case cases[] = {
      {"both block", true, true, false, {"Card", "Panel", "Floor"}},
      {"inner lets through", true, false, false, {"Panel", "Floor"}},
      {"outer lets through", false, true, false, {"Floor"}},
      {"inner starts afresh", false, true, true, {"Card", "Floor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh world, since elements left from the row before would show up in the
    // hits.
    SetUp();
    Img(Box("Floor", canvas, {0, 0}, {1000, 1000}));
    ui::RectTransform* panel = Box("Panel", canvas, {0, 0}, {500, 500});
    Img(panel);
    panel->gameObject().AddComponent<ui::CanvasGroup>()->blocksRaycasts = c.outerBlocks;
    ui::RectTransform* card = Box("Card", panel, {0, 0}, {100, 100});
    Img(card);
    auto* inner = card->gameObject().AddComponent<ui::CanvasGroup>();
    inner->blocksRaycasts = c.innerBlocks;
    inner->ignoreParentGroups = c.innerIgnoresParents;
    Layout();
    EXPECT_EQ(NamesAt(kCentre), c.hits);
    TearDown();
  }
}

TEST_F(EventSystemTest, AClickNeedsTheTouchToGoDownAndUpOnTheSameButton) {
  struct Case {
    const char* name;
    Vector2 down, up;
    int okClicks, backClicks;
  };
  // "Ok" sits at the centre over the larger "Back" button.
  const Case cases[] = {
      {"down and up on ok", {540, 960}, {545, 965}, 1, 0},
      {"down on ok, up on back", {540, 960}, {540, 1150}, 0, 0},
      {"down on back, up on ok", {540, 1150}, {540, 960}, 0, 0},
      {"down and up on back", {540, 1150}, {545, 1160}, 0, 1},
      {"down and up on nothing", {50, 50}, {50, 50}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int ok = 0, back = 0;
    MakeButton("Back", canvas, {0, 0}, {600, 600}, &back);
    MakeButton("Ok", canvas, {0, 0}, {200, 100}, &ok);
    Touch(c.down);
    EXPECT_EQ(ok + back, 0) << "nothing before the touch comes up";
    // The finger arrives at the new place in a frame of its own before it lifts, as a real drag
    // would.
    Drag(c.up);
    Release(c.up);
    EXPECT_EQ(ok, c.okClicks);
    EXPECT_EQ(back, c.backClicks);
    TearDown();
  }
}

TEST_F(EventSystemTest, ANonInteractableButtonSwallowsTheTouch) {
  int ok = 0, back = 0;
  MakeButton("Back", canvas, {0, 0}, {600, 600}, &back);
  ui::Button* button = MakeButton("Ok", canvas, {0, 0}, {200, 100}, &ok);
  // Ok still takes the hit while it is off. If it let the touch through, Back underneath would be
  // clicked and the sum would be 1.
  button->interactable = false;
  Touch(kCentre);
  Release(kCentre);
  EXPECT_EQ(ok + back, 0);

  button->interactable = true;
  // The button's own flag is on again here, so only the group can be what stops the click. Click()
  // called from code obeys the same rule and returns false.
  button->gameObject().AddComponent<ui::CanvasGroup>()->interactable = false;
  Touch(kCentre);
  Release(kCentre);
  EXPECT_EQ(ok + back, 0) << "a canvas group above turns it off as well";
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(button->Click());
}

TEST_F(EventSystemTest, PressesGoUpToTheNearestHandlerAndTheReleaseGoesWhereThePressWent) {
  ui::RectTransform* display = Box("Patience", canvas, {0, 0}, {300, 300});
  auto* probe = display->gameObject().AddComponent<PressProbe>();
  Img(Box("Icon", display, {0, 0}, {50, 50}));
  Layout();
  Touch(kCentre);
  EXPECT_EQ(probe->downs, 1) << "the icon has no handler: its parent hears the press";
  // The pressed object is the one whose handler took the press, not the Icon that was hit.
  EXPECT_EQ(events->pressedObject(), &display->gameObject());
  // {10, 10} lies far outside the display, which spans 390 to 690 across. The release is sent to
  // the remembered object and not to whatever is under the finger, and the memory is then cleared.
  Drag({10, 10});
  Release({10, 10});
  EXPECT_EQ(probe->ups, 1) << "released far away, still told";
  EXPECT_EQ(events->pressedObject(), nullptr);
}

TEST_F(EventSystemTest, AButtonLooksPressedWhileHeld) {
  int clicks = 0;
  ui::Button* b = MakeButton("Ok", canvas, {0, 0}, {200, 100}, &clicks);
  Touch(kCentre);
  EXPECT_TRUE(b->isPressed());
  // MakeButton sets no targetGraphic, so target() has to find the graphic by itself. The Image is
  // white, so its drawn colour is the button's tint alone.
  ui::Graphic* g = b->target();
  EXPECT_NEAR(g->drawnColor().r, 0.78f, 1e-5f);
  Release(kCentre);
  EXPECT_FALSE(b->isPressed());
  EXPECT_NEAR(g->drawnColor().r, 1.0f, 1e-5f);
  b->interactable = false;
  // The flag is a plain field, so the tint is read after a frame has run.
  RunFrames(1);
  EXPECT_NEAR(g->drawnColor().a, 0.5f, 1e-5f) << "the disabled tint";
}

TEST_F(EventSystemTest, TogglesFlipAndSlidersFollowTheFinger) {
  ui::RectTransform* tRect = Box("Sound", canvas, {0, 400}, {100, 100});
  Img(tRect);
  auto* toggle = tRect->gameObject().AddComponent<ui::Toggle>();
  ui::RectTransform* mark = Box("Check", tRect, {0, 0}, {50, 50});
  toggle->graphic = Img(mark);
  std::vector<bool> told;
  toggle->onValueChanged.AddListener([&told](bool on) { told.push_back(on); });
  // The toggle is centred at 960 + 400 = 1360. It starts on, so one tap turns it off and reports a
  // single change.
  Touch({540, 1360});
  Release({540, 1360});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_EQ(toggle->graphic->drawnColor().a, 0.0f) << "the check mark hides";

  ui::RectTransform* sRect = Box("Volume", canvas, {0, -400}, {800, 40});
  Img(sRect);
  auto* slider = sRect->gameObject().AddComponent<ui::Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  float last = -1;
  slider->onValueChanged.AddListener([&last](float v) { last = v; });
  Touch({140 + 200, 560});  // a quarter along the bar (140 .. 940)
  EXPECT_NEAR(slider->value, 2.5f, 1e-3f);
  // The finger is past the bar and even off the screen, yet the slider holds on to the drag it
  // began with.
  Drag({2000, 560});
  EXPECT_NEAR(slider->value, 10, 1e-3f) << "clamped at the end";
  EXPECT_NEAR(last, 10, 1e-3f);
  Release({2000, 560});
}

TEST_F(EventSystemTest, AWorldCanvasIsHitThroughTheRenderersProjection) {
  ui::Canvas* sign = MakeCanvas("Sign");
  sign->renderMode = ui::RenderMode::WorldSpace;
  sign->GetComponent<ui::RectTransform>()->sizeDelta = {100, 100};
  sign->transform().SetPosition({10, 0, 0});
  Img(Box("Face", sign, {0, 0}, {100, 100}));
  Layout();
  // {10, 0} is where the sign would be if its world units were taken for pixels.
  EXPECT_TRUE(NamesAt({10, 0}).empty()) << "no projection: not on the screen";

  // A projection that maps world x, y straight to pixels, 2 pixels per unit around (500, 500).
  world->GetSystem<ui::UiSystem>().SetProjection([](const Vector3& w, Vector2& s) {
    // Face spans -40 to 60 in world x, which becomes 420 to 620 pixels. So 520 is its middle and
    // 400 misses it.
    s = {500 + 2 * w.x, 500 + 2 * w.y};
    return true;
  });
  Layout();
  EXPECT_EQ(NamesAt({520, 500}), std::vector<std::string>{"Face"});
  EXPECT_TRUE(NamesAt({400, 500}).empty());
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsButtonDuringTheClickIsSafe) {
  int clicks = 0;
  ui::Button* b = MakeButton("Close", canvas, {0, 0}, {200, 100}, &clicks);
  // Taken while the button still exists, because the listener needs the object when the click
  // comes.
  GameObject* go = &b->gameObject();
  b->onClick.AddListener([this, go] { world->DestroyImmediate(go); });
  b->onClick.AddListener([&clicks] { ++clicks; });
  Touch(kCentre);
  Release(kCentre);
  // MakeButton's listener counts first, the second destroys the object, and the third still
  // counts. The next touch finds no button, so the count stays at 2.
  EXPECT_EQ(clicks, 2) << "every listener of the click ran";
  Touch(kCentre);
  Release(kCentre);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace bistro::testing
