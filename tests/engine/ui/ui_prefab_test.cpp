// A screen made in a prefab file, loaded, copied into the scene, laid out and tapped.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/ui/ui_component_list.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_draw_list.h"
#include "temp_assets.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

// Sends prefab text through the asset loader and checks the result as rectangles, as a button
// answering a touch, and as draw commands. The JSON becomes a template through Resources::Load,
// and Instantiate copies that into the world, where a frame has to run before the rectangles can
// be read. Component types and sprites go into global registries in SetUp, ahead of the load that
// names them. The second test loads a bad file and reads what it leaves in Resources::LastErrors.
const char* kHud = R"({
  "name": "Hud",
  "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 3 }, { "type": "GraphicRaycaster" } ],
  "children": [
    { "name": "Coins", "scale": [1.5, 1.5, 1],
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [20, -20], "sizeDelta": [300, 100] },
        { "type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.9] } ],
      "children": [
        { "name": "Count", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "<b>120</b> 金币", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false } ] } ] },
    { "name": "Play",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 100], "sizeDelta": [400, 150] },
        { "type": "Image", "sprite": "button_green" },
        { "type": "Button", "targetGraphic": "Play", "pressedColor": [0.5, 0.5, 0.5, 1] } ] },
    { "name": "Stars",
      "components": [
        { "type": "RectTransform", "sizeDelta": [800, 40] },
        { "type": "Slider", "fillRect": "Stars/Fill", "value": 0.5 } ],
      "children": [
        { "name": "Fill", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "sprite": "progress_bar_fill", "imageType": "Filled", "fillMethod": "Horizontal" } ] } ] },
    { "name": "Icons",
      "components": [
        { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [300, 100] },
        { "type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": "FixedRowCount", "constraintCount": 1,
          "startCorner": "UpperRight", "childAlignment": "UpperRight" } ],
      "children": [
        { "name": "Burger", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "burger" } ] },
        { "name": "Fries", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "fries" } ] } ] } ] })";

class UiPrefabTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui::RegisterUiComponents(ComponentRegistry::Global());
    // The path climbs three folders from this source file, so tests/engine/ui leads to the assets
    // folder at the top of the tree.
    ui::SpriteRegistry::Global().LoadFile(
        (std::filesystem::path(__FILE__).parent_path() / "../../../assets/sprites.json").string());
    world->CreateGameObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  TempAssets assets;
};

TEST_F(UiPrefabTest, AScreenFromAFileLaysOutAndAnswersTouches) {
  assets.Write("Ui/Hud", kHud);
  GameObject* tpl = Resources::Load("Ui/Hud");
  ASSERT_NE(tpl, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  GameObject* hud = world->Instantiate(*tpl);
  // The screen size is set before the first frame, because that frame's layout produces the
  // rectangles read below.
  InputFeed::SetScreenSize(540, 960);
  RunFrames(1);

  auto rectOf = [&](const char* path) { return hud->transform().Find(path)->gameObject().GetComponent<ui::RectTransform>(); };
  // With a canvas factor of 0.5 the width is 300 * 1.5 * 0.5 = 225 and the height 100 * 1.5 * 0.5
  // = 75. The offset of 20 becomes 10, untouched by the object's own 1.5. Since y counts up from
  // the bottom, the lower edge is at 875.
  ExpectRect(rectOf("Coins")->screenRect(), 10, 960 - 10 - 75, 225, 75);  // scaled 1.5 by its Transform, then 0.5
  // Anchored at the middle of the bottom edge: 400 * 0.5 = 200 wide, so x = 270 - 100 = 170, and y
  // = 100 * 0.5 = 50.
  ExpectRect(rectOf("Play")->screenRect(), 170, 50, 200, 75);
  ExpectRect(rectOf("Icons/Burger")->screenRect(), 490, 910, 50, 50);  // the first cell is the rightmost
  ExpectRect(rectOf("Icons/Fries")->screenRect(), 440, 910, 50, 50);

  auto* play = hud->transform().Find("Play")->gameObject().GetComponent<ui::Button>();
  ASSERT_NE(play->targetGraphic.Get(), nullptr) << "the path in the file found the image";
  int clicks = 0;
  play->onClick.AddListener([&clicks] { ++clicks; });
  // (270, 80) is inside Play, which spans 170 to 370 by 50 to 125. Press and release each get a
  // frame of their own, so the pressed colour can be read in between and the click counted after
  // the release.
  InputFeed::SetTouch(true, {270, 80});
  RunFrames(1);
  EXPECT_NEAR(play->targetGraphic->drawnColor().r, 0.5f, 1e-5f) << "the pressed colour from the file";
  InputFeed::SetTouch(false, {270, 80});
  RunFrames(1);
  EXPECT_EQ(clicks, 1);

  ui::UiDrawList list = ui::BuildUiDrawList(*world, 540, 960);
  ASSERT_EQ(list.groups.size(), 1u);
  EXPECT_EQ(list.groups[0].sortingOrder, 3);
  int texts = 0, filled = 0;
  for (const auto& c : list.groups[0].commands) {
    if (c.kind == ui::UiCommandKind::Text) {
      ++texts;
      ASSERT_EQ(c.runs.size(), 2u);
      EXPECT_TRUE(c.runs[0].bold);
    }
    if (c.imageType == ui::ImageType::Filled) {
      ++filled;
      // The Image entry in the file gives no fill amount, so this 0.5 has to arrive through the
      // slider's fillRect path.
      EXPECT_EQ(c.fillAmount, 0.5f) << "the slider's value, set in the file";
    }
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(filled, 1);
}

TEST_F(UiPrefabTest, ABrokenUiFileIsRefusedWithTheFieldNamed) {
  ExpectError("Ui/Broken.json: Broken: ");
  assets.Write("Ui/Broken", R"({"name": "Broken", "components": [
      {"type": "RectTransform", "pivot": [0.5]}, {"type": "Canvas", "renderMode": "Overlay"} ]})");
  Log::SetQuiet(true);
  EXPECT_EQ(Resources::Load("Ui/Broken"), nullptr);
  Log::SetQuiet(false);
  // Joining the messages makes their order irrelevant. Finding both fields shows that the loader
  // carries on after the first bad one: pivot has one number instead of two, and Overlay is not
  // accepted as a render mode.
  std::string all;
  for (const auto& e : Resources::LastErrors()) all += e + "\n";
  EXPECT_NE(all.find("RectTransform.pivot"), std::string::npos) << all;
  EXPECT_NE(all.find("Canvas.renderMode"), std::string::npos) << all;
}

}  // namespace
}  // namespace bistro::testing
