/*
 * Turns a world's canvases into a UiDrawList and checks its content without drawing anything.
 * BuildUiDrawList takes the world and a screen size and returns groups, one for a canvas that has
 * something to draw, holding commands in drawing order. The commands carry final values: pixel
 * rectangles, tints, group alpha, clamped fill amounts and placed text. World-space groups stay in
 * canvas units and come with a matrix instead. The tests change components and build again, since
 * a list is a snapshot of the moment it was built.
 */
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

// Adds a known sprite to the shared registry, so the tests do not depend on the game's sprite
// file. Its 200 x 100 size gives the 2:1 shape that the aspect test relies on.
class UiDrawListTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui::SpriteDef wide;
    wide.name = "test_wide";
    wide.layers.push_back({});
    wide.size = {200, 100};
    ui::SpriteRegistry::Global().Add(wide);
  }
  // Reads the names through the commands' object pointers, so the objects must still exist when it
  // is called.
  static std::vector<std::string> Names(const ui::UiDrawGroup& g) {
    std::vector<std::string> out;
    for (auto& c : g.commands) out.push_back(c.object->name);
    return out;
  }
};

TEST_F(UiDrawListTest, GroupsAndCommandsComeInDrawingOrder) {
  Img(Box("Hud", canvas, {0, 0}, {10, 10}));
  ui::RectTransform* panel = Box("Panel", canvas, {0, 0}, {10, 10});
  Img(panel);
  Img(Box("Inside", panel, {0, 0}, {10, 10}));
  Img(Box("Last", canvas, {0, 0}, {10, 10}));
  ui::Canvas* popup = MakeCanvas("Popup", 10);
  Img(Box("Dim", popup, {0, 0}, {10, 10}));
  // Order 50 is the highest in this test, yet the sign comes first: world space goes before screen
  // space whatever the sorting order.
  ui::Canvas* sign = MakeCanvas("Sign", 50);
  sign->renderMode = ui::RenderMode::WorldSpace;
  Img(Box("Price", sign, {0, 0}, {10, 10}));
  ui::RectTransform* lifted = Box("Lifted", panel, {0, 0}, {10, 10});
  auto* liftedCanvas = lifted->gameObject().AddComponent<ui::Canvas>();
  // With its own sorting the nested canvas leaves its parent's group. Order 20 puts Lifted after
  // Popup's 10, although it sits inside Panel on the main canvas.
  liftedCanvas->overrideSorting = true;
  liftedCanvas->sortingOrder = 20;
  Img(lifted);

  ui::UiDrawList list = ui::BuildUiDrawList(*world, 1080, 1920);
  ASSERT_EQ(list.groups.size(), 4u);
  EXPECT_TRUE(list.groups[0].worldSpace) << "world-space canvases come first";
  EXPECT_EQ(Names(list.groups[0]), std::vector<std::string>{"Price"});
  EXPECT_EQ(Names(list.groups[1]), (std::vector<std::string>{"Hud", "Panel", "Inside", "Last"}));
  EXPECT_EQ(Names(list.groups[2]), std::vector<std::string>{"Dim"});
  EXPECT_EQ(Names(list.groups[3]), std::vector<std::string>{"Lifted"});
  EXPECT_EQ(list.groups[3].sortingOrder, 20);
  // One for the sign, four on the main canvas, one on the popup and one lifted.
  EXPECT_EQ(list.commandCount(), 7);
}

TEST_F(UiDrawListTest, ColoursCarryTintsAndCanvasGroupAlpha) {
  // Panel has a group but no graphic of its own, so it produces no command and only dims what is
  // inside it.
  ui::RectTransform* panel = Box("Panel", canvas, {0, 0}, {400, 400});
  auto* group = panel->gameObject().AddComponent<ui::CanvasGroup>();
  group->alpha = 0.5f;
  ui::RectTransform* inner = Box("Inner", panel, {0, 0}, {100, 100});
  inner->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  ui::Image* img = Img(inner, {1, 0.5f, 0, 0.8f});
  ui::Image* hidden = Img(Box("Gone", panel, {0, 0}, {10, 10}));
  hidden->color.a = 0;
  ui::RectTransform* buttonRect = Box("Ok", canvas, {0, 500}, {100, 100});
  Img(buttonRect);
  auto* button = buttonRect->gameObject().AddComponent<ui::Button>();
  button->interactable = false;

  ui::UiDrawList list = ui::BuildUiDrawList(*world, 1080, 1920);
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(Names(list.groups[0]), (std::vector<std::string>{"Inner", "Ok"})) << "transparent commands are left out";
  const ui::UiDrawCommand& c = list.groups[0].commands[0];
  EXPECT_NEAR(c.color.r, 1, 1e-5f);
  EXPECT_NEAR(c.color.g, 0.5f, 1e-5f);
  // 0.8 from the image, times 0.5 for Inner's group and 0.5 for Panel's, gives 0.2.
  EXPECT_NEAR(c.color.a, 0.8f * 0.25f, 1e-5f) << "nested groups multiply";
  EXPECT_NEAR(list.groups[0].commands[1].color.a, 0.5f, 1e-5f) << "disabled tint";
  EXPECT_EQ(img->color.a, 0.8f) << "the graphic's own colour is untouched";
}

TEST_F(UiDrawListTest, ImagesCarryTheirSpriteFillAndPlace) {
  // Anchors and pivot at the corner make position and size plain canvas units. At 540 x 960 the
  // canvas scale is 0.5, so {100, 200} with 400 x 40 becomes 50, 100, 200 x 20 in pixels.
  ui::RectTransform* barRect = Element("Bar", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40});
  ui::Image* bar = Img(barRect);
  bar->sprite = "test_wide";
  bar->type = ui::ImageType::Filled;
  bar->fillMethod = ui::FillMethod::Horizontal;
  bar->fillAmount = 1.7f;
  ui::Image* icon = Img(Element("Icon", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {100, 100}));
  icon->sprite = "test_wide";
  icon->preserveAspect = true;
  ui::Image* missing = Img(Box("Missing", canvas, {0, 0}, {10, 10}));
  missing->sprite = "no_such_sprite";

  LogCapture log;
  ui::UiDrawList list = ui::BuildUiDrawList(*world, 540, 960);
  // A second build of the same world, whose only purpose is to show that the missing sprite is not
  // reported again.
  ui::BuildUiDrawList(*world, 540, 960);
  const auto& cmds = list.groups.at(0).commands;
  ASSERT_EQ(cmds.size(), 3u);
  ExpectRect(cmds[0].bounds, 50, 100, 200, 20);
  EXPECT_EQ(cmds[0].corners[1], Vector2(50, 120)) << "corners go bottom-left, top-left, top-right, bottom-right";
  ASSERT_NE(cmds[0].sprite, nullptr);
  EXPECT_EQ(cmds[0].sprite->name, "test_wide");
  EXPECT_EQ(cmds[0].imageType, ui::ImageType::Filled);
  EXPECT_EQ(cmds[0].fillMethod, ui::FillMethod::Horizontal);
  EXPECT_EQ(cmds[0].fillAmount, 1.0f) << "clamped";
  // Keeping the 2:1 shape shrinks the 100 x 100 box to 100 x 50 around its centre {500, 500}. At
  // half scale that is 50 x 25 around {250, 250}, so the corner is at 225, 237.5.
  ExpectRect(cmds[1].bounds, 225, 237.5f, 50, 25);
  EXPECT_EQ(cmds[2].sprite, nullptr) << "an unknown sprite draws as a plain rectangle";
  EXPECT_EQ(log.Count(LogLevel::Warn), 1) << "and is reported once";
  EXPECT_TRUE(log.Contains("\"no_such_sprite\" on Canvas/Missing"));
}

TEST_F(UiDrawListTest, TextRunsArePlacedInScreenPixels) {
  ui::RectTransform* rt = Element("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 100});
  auto* label = rt->gameObject().AddComponent<ui::Text>();
  // The tag splits the label into two runs: the coloured "+5" and the rest, which keeps its
  // leading space.
  label->text = "<color=#ff0000>+5</color> 金币";
  label->fontSize = 40;
  label->color = {0, 0, 1, 0.5f};
  label->alignment = ui::TextAnchor::MiddleCenter;
  ui::UiDrawList list = ui::BuildUiDrawList(*world, 540, 960);
  const auto& cmd = list.groups.at(0).commands.at(0);
  EXPECT_EQ(cmd.kind, ui::UiCommandKind::Text);
  ASSERT_EQ(cmd.runs.size(), 2u);
  // Block: 44 + 22 + 80 = 146 x 48 units, centred in 400 x 100 at (100, 100); half scale on screen.
  EXPECT_NEAR(cmd.runs[0].position.x, (100 + 127) * 0.5f, 1e-3f);
  // 74 is the top of the block: (100 - 48) / 2 = 26 units up from the bottom of the rectangle,
  // plus the 48 of its height. The run's position is therefore its top-left corner.
  EXPECT_NEAR(cmd.runs[0].position.y, (100 + 74) * 0.5f, 1e-3f);
  EXPECT_NEAR(cmd.runs[0].fontSize, 20, 1e-3f);
  // The second run starts where the first ends, 44 units further on.
  EXPECT_NEAR(cmd.runs[1].position.x, (100 + 127 + 44) * 0.5f, 1e-3f);
  EXPECT_EQ(cmd.runs[0].color, (Color{1, 0, 0, 0.5f})) << "the tag's colour, the label's alpha";
  EXPECT_EQ(cmd.runs[1].color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(cmd.runs[1].text, " 金币");
}

TEST_F(UiDrawListTest, ControlsShowTheirState) {
  ui::RectTransform* sliderRect = Element("Progress", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 40});
  auto* slider = sliderRect->gameObject().AddComponent<ui::Slider>();
  // Anchored to the whole slider with no size of its own, so the fill's rectangle is decided by
  // its anchors alone.
  ui::RectTransform* fill = Element("Fill", sliderRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Img(fill);
  slider->fillRect = fill;
  slider->value = 0.25f;
  ui::RectTransform* toggleRect = Box("Mute", canvas, {0, 0}, {100, 100});
  auto* toggle = toggleRect->gameObject().AddComponent<ui::Toggle>();
  toggle->graphic = Img(Box("Check", toggleRect, {0, 0}, {50, 50}));
  toggle->isOn = false;
  ui::RawImage* preview = Box("Preview", canvas, {0, 0}, {300, 300})->gameObject().AddComponent<ui::RawImage>();
  preview->texture = "skin_preview";

  ui::UiDrawList list = ui::BuildUiDrawList(*world, 1080, 1920);
  ASSERT_EQ(Names(list.groups.at(0)), (std::vector<std::string>{"Fill", "Preview"})) << "the check mark is off";
  // A quarter of the 800 wide bar. Building the list is enough to bring the fill up to date with a
  // value written straight to the field.
  ExpectRect(list.groups[0].commands[0].bounds, 0, 0, 200, 40);
  EXPECT_EQ(list.groups[0].commands[1].kind, ui::UiCommandKind::RawImage);
  EXPECT_EQ(list.groups[0].commands[1].texture, "skin_preview");

  // The same fill now shows the value in another way: its rectangle spans the full bar and the
  // amount says how much of it is drawn. Shrinking both would show a half as a quarter.
  fill->gameObject().GetComponent<ui::Image>()->type = ui::ImageType::Filled;
  slider->SetValue(0.5f);
  toggle->SetIsOn(true);
  list = ui::BuildUiDrawList(*world, 1080, 1920);
  ASSERT_EQ(Names(list.groups.at(0)), (std::vector<std::string>{"Fill", "Check", "Preview"}));
  EXPECT_EQ(list.groups[0].commands[0].fillAmount, 0.5f) << "a filled fill image shows the value as its amount";
  ExpectRect(list.groups[0].commands[0].bounds, 0, 0, 800, 40);
}

TEST_F(UiDrawListTest, AWorldCanvasIsListedInItsOwnUnits) {
  ui::Canvas* sign = MakeCanvas("Sign");
  sign->renderMode = ui::RenderMode::WorldSpace;
  sign->GetComponent<ui::RectTransform>()->sizeDelta = {200, 100};
  sign->transform().SetPosition({3, 2, 1});
  sign->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  Img(Element("Back", sign, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
  ui::UiDrawList list = ui::BuildUiDrawList(*world, 1080, 1920);
  // The fixture's main canvas has nothing to draw and gets no group.
  ASSERT_EQ(list.groups.size(), 1u);
  const ui::UiDrawGroup& g = list.groups[0];
  EXPECT_TRUE(g.worldSpace);
  EXPECT_EQ(g.canvasPath(), "Sign");
  // Units of the canvas, measured from its centre pivot. Neither the 0.01 scale nor the screen
  // size enters here.
  ExpectRect(g.commands.at(0).bounds, -100, -50, 200, 100);
  // The matrix brings in scale and position: 3 - 100 * 0.01 = 2 and 2 - 50 * 0.01 = 1.5.
  Vector4 corner = g.toWorld * Vector4(-100, -50, 0, 1);
  EXPECT_NEAR(corner.x, 2, 1e-5f);
  EXPECT_NEAR(corner.y, 1.5f, 1e-5f);
  EXPECT_NEAR(corner.z, 1, 1e-5f);
}

}  // namespace
}  // namespace bistro::testing
