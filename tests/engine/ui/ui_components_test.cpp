// UI components are ordinary components: files set their fields, copies carry them.
#include "engine/ui/ui_component_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/field_json.h"
#include "ui_fixture.h"

namespace bistro::testing {
namespace {

using UiComponentsTest = UiFixture;

// RegisterUiComponents calls Add with each component type it lists, so any class with such a
// template can receive the list. This one only keeps the type names.
struct NameList {
  std::set<std::string> names;
  template <class T>
  void Add() {
    names.insert(T::kTypeName);
  }
};

TEST_F(UiComponentsTest, EveryComponentIsListedForFilesByItsName) {
  NameList list;
  ui::RegisterUiComponents(list);
  for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "GraphicRaycaster", "EventSystem", "Image",
                           "RawImage", "Text", "Button", "Toggle", "Slider", "GridLayoutGroup",
                           "HorizontalLayoutGroup", "VerticalLayoutGroup"})
    EXPECT_TRUE(list.names.count(name)) << name;
  // Together with the loop this makes the match exact: 14 names are looked up and no other may be
  // in the set. A new component has to be added to the loop and to this number. Since a set drops
  // duplicates, a type listed twice would not show.
  EXPECT_EQ(list.names.size(), 14u);
}

TEST_F(UiComponentsTest, FieldsReadFromJsonAndReportBadValues) {
  GameObject* go = world->CreateGameObject("Icon", &canvas->transform());
  auto* img = go->AddComponent<ui::Image>();
  Json j = Json::parse(R"({"sprite": "burger", "color": "#ff0000", "imageType": "Filled", "fillMethod": "Horizontal",
                           "fillAmount": 0.25, "raycastTarget": false})");
  FieldReader reader(j, "Ui/Icon.json: Icon", "Image");
  img->ReadFields(reader);
  EXPECT_TRUE(reader.errors().empty());
  EXPECT_EQ(img->sprite.name, "burger");
  EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
  // The key in files is "imageType" while the member is called `type`. The writer below uses the
  // same key, so what it writes can be read back.
  EXPECT_EQ(img->type, ui::ImageType::Filled);
  EXPECT_EQ(img->fillMethod, ui::FillMethod::Horizontal);
  EXPECT_FALSE(img->raycastTarget);

  auto* text = go->AddComponent<ui::Text>();
  Json bad = Json::parse(R"({"alignment": "Centre", "fontSize": "big", "text": "小费"})");
  FieldReader badReader(bad, "Ui/Icon.json: Icon", "Text");
  text->ReadFields(badReader);
  EXPECT_EQ(text->text, "小费") << "the good field still loads";
  ASSERT_EQ(badReader.errors().size(), 2u);
  // The alignment error is second although its key is written first: errors follow the order in
  // which the component reads its fields. A refused value leaves the field at its default, here
  // UpperLeft.
  EXPECT_NE(badReader.errors()[1].find("Text.alignment"), std::string::npos) << badReader.errors()[1];
  EXPECT_EQ(text->alignment, ui::TextAnchor::UpperLeft);

  auto* slider = go->AddComponent<ui::Slider>();
  Json refs = Json::parse(R"({"fillRect": "Fill", "targetGraphic": null})");
  FieldReader refReader(refs, "Ui/Icon.json: Icon", "Slider");
  slider->ReadFields(refReader);
  // Only "Fill" is waiting. A null reference is complete as it stands and needs no lookup. The
  // type the field expects is kept with the name, so that the object can be resolved to the right
  // component.
  ASSERT_EQ(refReader.pendingRefs().size(), 1u) << "references wait for the loader";
  EXPECT_EQ(refReader.pendingRefs()[0].expected, "RectTransform");

  FieldWriter writer;
  img->WriteFields(writer);
  EXPECT_EQ(writer.json()["sprite"], "burger");
  EXPECT_EQ(writer.json()["imageType"], "Filled");
}

TEST_F(UiComponentsTest, ACopyKeepsItsLookAndItsReferencesPointIntoTheCopy) {
  ui::RectTransform* button = Box("Play", canvas, {10, 20}, {200, 80});
  auto* face = Img(button, {0, 1, 0, 1});
  face->sprite = "button_green";
  auto* b = button->gameObject().AddComponent<ui::Button>();
  b->targetGraphic = face;
  GameObject* copy = world->Instantiate(button->gameObject(), &canvas->transform());
  auto* copyFace = copy->GetComponent<ui::Image>();
  auto* copyButton = copy->GetComponent<ui::Button>();
  EXPECT_EQ(copyFace->sprite.name, "button_green");
  // The reference must lead to the Image on the copy. If it still led to the original, pressing
  // the copy would tint the wrong button.
  EXPECT_EQ(copyButton->targetGraphic.Get(), copyFace);
  EXPECT_EQ(copy->GetComponent<ui::RectTransform>()->sizeDelta, Vector2(200, 80));
  EXPECT_EQ(copyButton->onClick.listenerCount(), 0) << "listeners are added in code, per object";
}

}  // namespace
}  // namespace bistro::testing
