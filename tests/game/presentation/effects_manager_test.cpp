/*
 * Tests EffectsManager, which copies templates into the world for floating texts, tips, confetti,
 * streamers and emojis. The fixture builds a small floating-text template by hand and sets the
 * manager's templates and colours. Spawned texts are then collected from the world and told apart
 * by their sorting order, which rises with each spawn. Further tests cover what happens when a
 * template or the colour list is missing, and when a second manager appears.
 */
#include "game/presentation/effects_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/presentation/floating_text.h"
#include "presentation_fixture.h"

namespace bistro {
namespace {

// The four colours differ from each other and from the default Color, so a wrong pick shows up in
// the comparison.
const Color kTip{1, 0.8f, 0, 1};
const Color kCombo1{1, 0, 0, 1};
const Color kCombo2{0, 1, 0, 1};
const Color kCombo3{0, 0, 1, 1};

class EffectsManagerTest : public testing::PresentationFixture {
 protected:
  void SetUp() override {
    PresentationFixture::SetUp();
    // The floating-text template: FloatingText on the root, its text on a world-space canvas below.
    GameObject* root = world->CreateTemplate("FloatingText");
    auto* floating = root->AddComponent<FloatingText>();
    GameObject* canvasObject = world->CreateTemplate("Canvas", &root->transform());
    canvasObject->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    GameObject* label = world->CreateTemplate("Label", &canvasObject->transform());
    floating->text = label->AddComponent<ui::Text>();

    effects = world->CreateGameObject("Effects")->AddComponent<EffectsManager>();
    effects->floatingTextPrefab = root;
    effects->confettiPrefab = world->CreateTemplate("Confetti");
    // The happy emoji's template is left unset; MissingTemplateSpawnsNothingAndIsToldOnce relies
    // on that.
    effects->streamersPrefab = world->CreateTemplate("Streamers");
    effects->tipColor = kTip;
    effects->comboColors = {kCombo1, kCombo2, kCombo3};
  }
  // Sorting makes the index follow the order of spawning, so the tests need not depend on the
  // order in which the world returns its objects.
  std::vector<FloatingText*> Texts() const {
    auto all = world->FindObjectsOfType<FloatingText>();
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
    return all;
  }
  EffectsManager* effects = nullptr;
};

bool SameColor(const Color& a, const Color& b) { return a == b; }

struct TipCase {
  int combo;
  bool bigTip;
  const char* label;
  Color labelColor;
};

class TipTest : public EffectsManagerTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipTest, AmountAndLabel) {
  const TipCase& c = GetParam();
  const Vector3 at{3, 2, 1};
  effects->SpawnTip(at, 2, 1.0f, Vector3(2, 2, 2), 12, c.combo, c.bigTip);
  std::vector<FloatingText*> texts = Texts();
  // One tip makes two texts: the amount first, then the label, which therefore has the higher
  // sorting order.
  ASSERT_EQ(texts.size(), 2u);
  FloatingText* amount = texts[0];
  FloatingText* label = texts[1];
  EXPECT_EQ(amount->text->text, "+12");
  EXPECT_TRUE(SameColor(amount->text->color, kTip));
  EXPECT_TRUE(math::ApproxEqual(amount->transform().position(), at));
  EXPECT_FLOAT_EQ(amount->duration, 1.0f);
  EXPECT_TRUE(math::ApproxEqual(amount->scale, Vector3(2, 2, 2)));

  EXPECT_EQ(label->text->text, c.label);
  EXPECT_TRUE(SameColor(label->text->color, c.labelColor));
  EXPECT_TRUE(math::ApproxEqual(label->transform().position(), at - Vector3(0, 8, 0)));  // 4 x scale.y below
  // The label gets its own timing and size: it lasts 1.1 where the amount lasts 1.0, and its scale
  // is 1.1 although the tip was given 2. The given scale still sets how far below it sits: 4 * 2 =
  // 8.
  EXPECT_FLOAT_EQ(label->duration, 1.1f);
  EXPECT_FLOAT_EQ(label->moveUpAmount, 2);
  EXPECT_TRUE(math::ApproxEqual(label->scale, Vector3(1.1f, 1.1f, 1.1f)));
}

// Combos 0 and 1 share the first colour and show no count. From 2 on the count is appended and the
// colour moves along the list; 7 is past the three colours and keeps the last one. bigTip changes
// only the wording.
INSTANTIATE_TEST_SUITE_P(Combos, TipTest,
                         ::testing::Values(TipCase{1, false, "小费", kCombo1}, TipCase{0, false, "小费", kCombo1},
                                           TipCase{2, false, "小费 X2", kCombo2},
                                           TipCase{3, true, "丰厚的小费 X3", kCombo3},
                                           TipCase{7, true, "丰厚的小费 X7", kCombo3}));

TEST_F(EffectsManagerTest, FloatingTextsDrawInTheOrderOfSpawning) {
  for (const char* t : {"a", "b", "c"}) effects->SpawnFloatingText({0, 0, 0}, 1, 1, {1, 1, 1}, t, Color{});
  std::vector<FloatingText*> texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->sortingOrder(), 101);
  EXPECT_EQ(texts[1]->sortingOrder(), 102);
  EXPECT_EQ(texts[2]->sortingOrder(), 103);
  EXPECT_EQ(texts[2]->text->text, "c");
  // Three spawns leave the index at 4 and gave the orders 101 to 103, so the index starts at 1 and
  // each text is drawn at 100 plus the index it was given.
  EXPECT_EQ(effects->floatingTextIndex, 4);
}

TEST_F(EffectsManagerTest, SpawnsCopiesAtTheirPlaceAndScale) {
  GameObject* confetti = effects->SpawnConfetti({1, 2, 3}, {2, 2, 2});
  ASSERT_NE(confetti, nullptr);
  // The copy of a template must be an ordinary object of the world, not another template.
  EXPECT_FALSE(confetti->isTemplate());
  EXPECT_TRUE(math::ApproxEqual(confetti->transform().position(), Vector3(1, 2, 3)));
  EXPECT_TRUE(math::ApproxEqual(confetti->transform().localScale(), Vector3(2, 2, 2)));

  GameObject* streamers = effects->SpawnStreamers({0, 0, 0}, {1, 1, 1}, {1, 0, 0});
  ASSERT_NE(streamers, nullptr);
  EXPECT_TRUE(math::ApproxEqual(streamers->transform().up(), Vector3(1, 0, 0)));
  // The direction is not of unit length, and it points exactly opposite to the default up, where a
  // rotation from one to the other has no unique axis. The result must still be the unit vector
  // (0, -1, 0).
  GameObject* down = effects->SpawnStreamers({0, 0, 0}, {1, 1, 1}, {0, -3, 0});
  EXPECT_TRUE(math::ApproxEqual(down->transform().up(), Vector3(0, -1, 0)));
}

TEST_F(EffectsManagerTest, MissingTemplateSpawnsNothingAndIsToldOnce) {
  LogCapture log;
  Log::SetQuiet(true);
  EXPECT_EQ(effects->SpawnEmojiHappy({0, 0, 0}, {1, 1, 1}), nullptr);
  EXPECT_EQ(effects->SpawnEmojiHappy({0, 0, 0}, {1, 1, 1}), nullptr);
  effects->floatingTextPrefab = nullptr;
  // A tip normally makes two texts, yet the missing floating-text template may add only one
  // warning.
  effects->SpawnTip({0, 0, 0}, 1, 1, {1, 1, 1}, 5, 1, false);
  Log::SetQuiet(false);
  EXPECT_TRUE(world->FindObjectsOfType<FloatingText>().empty());
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);  // the emoji once, the floating text once
}

TEST_F(EffectsManagerTest, EmptyComboListGivesWhite) {
  effects->comboColors.clear();
  // With an empty list there is no last colour to fall back on, so the default Color has to come
  // back instead of an out-of-range read.
  EXPECT_TRUE(SameColor(effects->ComboColor(3), Color{}));
}

TEST_F(EffectsManagerTest, SecondManagerRemovesItself) {
  Ref<EffectsManager> second = world->CreateGameObject("Effects2")->AddComponent<EffectsManager>();
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(EffectsManager::Instance(), effects);
}

}  // namespace
}  // namespace bistro
