/*
 * Checks the Animator's bookkeeping: typed parameters, triggers, layer weights and the playback
 * clock. The first value given to a parameter, by a Set call, a file or a direct declaration,
 * fixes its type, and later calls of another type are refused with a warning. Most tests drive one
 * Animator in the fixture's world; the file format is tested on a bare AnimatorParameters.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class AnimatorTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    anim = world->CreateGameObject("Cook")->AddComponent<Animator>();
  }
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndTypes) {
  anim->SetInteger("State", 2);
  anim->SetFloat("Blend", 0.25f);
  anim->SetBool("Grounded", true);
  EXPECT_EQ(anim->GetInteger("State"), 2);
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.25f);
  EXPECT_TRUE(anim->GetBool("Grounded"));
  EXPECT_FLOAT_EQ(anim->GetFloat("State"), 2.0f) << "an int reads as a float too";
  EXPECT_EQ(anim->GetInteger("Missing"), 0);
  EXPECT_FALSE(anim->GetBool("Missing"));
  EXPECT_FALSE(anim->HasParameter("Missing"));

  LogCapture log;
  anim->SetFloat("State", 3.5f);
  // Written twice so that the count below shows that the warning is not repeated for the same
  // misuse.
  anim->SetFloat("State", 4.5f);
  EXPECT_EQ(anim->GetInteger("State"), 2) << "a float written to an int parameter is refused";
  EXPECT_EQ(log.Count(LogLevel::Warn), 1) << "reported once";
  EXPECT_TRUE(log.Contains("SetFloat(\"State\") on a parameter of type int"));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedAndCountsEveryFiring) {
  // Set by hand so that LastTriggerTime has a known time to return.
  Time::time = 3.5f;
  anim->SetTrigger("Hold");
  anim->SetTrigger("Hold");
  EXPECT_TRUE(anim->IsTriggerSet("Hold"));
  EXPECT_TRUE(anim->GetBool("Hold"));
  EXPECT_EQ(anim->TriggerCount("Hold"), 2);
  EXPECT_FLOAT_EQ(anim->LastTriggerTime("Hold"), 3.5f);
  EXPECT_TRUE(anim->ConsumeTrigger("Hold"));
  EXPECT_FALSE(anim->ConsumeTrigger("Hold")) << "consumed once for both calls";
  EXPECT_FALSE(anim->IsTriggerSet("Hold"));

  anim->SetTrigger("Eat");
  anim->ResetTrigger("Eat");
  EXPECT_FALSE(anim->ConsumeTrigger("Eat"));
  // Resetting clears the trigger but not its count of firings.
  EXPECT_EQ(anim->TriggerCount("Eat"), 1);
  // -1 marks a trigger that was not fired, as 0 could be a real time.
  EXPECT_EQ(anim->LastTriggerTime("Never"), -1.0f);
  EXPECT_FALSE(anim->ConsumeTrigger("Never"));
}

TEST_F(AnimatorTest, LayerWeightsGrowOnDemandAndStayInRange) {
  EXPECT_EQ(anim->GetLayerWeight(0), 1.0f);
  EXPECT_EQ(anim->GetLayerWeight(2), 0.0f);
  anim->SetLayerWeight(2, 0.4f);
  anim->SetLayerWeight(1, 7.0f);
  // Setting layer 2 makes room for the indices 0 to 2; the 7 given to layer 1 was cut to 1.
  EXPECT_EQ(anim->layerCount(), 3);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 0.4f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f);

  LogCapture log;
  anim->SetLayerWeight(-1, 0.5f);
  // Indices end at kMaxLayers - 1, so this is the first one refused; neither call adds a layer.
  anim->SetLayerWeight(Animator::kMaxLayers, 0.5f);
  EXPECT_EQ(anim->layerCount(), 3);
  EXPECT_EQ(log.Count(LogLevel::Warn), 2);
}

TEST_F(AnimatorTest, PlaybackClockRunsAtTheAnimatorSpeed) {
  anim->speed = 0.5f;
  RunFrames(30);
  // 30 frames at half speed move the clock 0.5 s, so they cover one second of game time.
  EXPECT_NEAR(anim->playbackTime(), 0.5f, 1e-4f);
  anim->speed = 0;
  RunFrames(30);
  EXPECT_NEAR(anim->playbackTime(), 0.5f, 1e-4f);
}

TEST(AnimatorParametersTest, FilesDeclareParametersByTheirValues) {
  AnimatorParameters params;
  std::string expected;
  // The JSON value decides the type: a whole number is an Int, a fraction a Float, and the one
  // string allowed is "trigger".
  Json j = Json::parse(R"({"State": 0, "Blend": 0.5, "Grounded": true, "Hold": "trigger"})");
  ASSERT_TRUE(json_field::Codec<AnimatorParameters>::Read(j, params, expected));
  EXPECT_EQ(params["State"].type, AnimatorParameterType::Int);
  EXPECT_EQ(params["Blend"].type, AnimatorParameterType::Float);
  EXPECT_EQ(params["Grounded"].type, AnimatorParameterType::Bool);
  EXPECT_EQ(params["Hold"].type, AnimatorParameterType::Trigger);
  EXPECT_EQ(json_field::Codec<AnimatorParameters>::Write(params), j);

  for (const char* bad : {R"([1, 2])", R"({"State": "walk"})", R"({"State": null})"}) {
    // Reads into a copy, to see that a refused file leaves the parameters it was given in number
    // as they were.
    AnimatorParameters untouched = params;
    EXPECT_FALSE(json_field::Codec<AnimatorParameters>::Read(Json::parse(bad), untouched, expected)) << bad;
    EXPECT_EQ(untouched.size(), params.size()) << bad;
  }
}

TEST_F(AnimatorTest, DeclaredParametersTypeTheSetCalls) {
  // Declared before any Set call, so SetBool meets a trigger: it warns and does not fire it.
  anim->parameters["Hold"] = AnimatorParameter{AnimatorParameterType::Trigger};
  LogCapture log;
  anim->SetBool("Hold", true);
  EXPECT_FALSE(anim->IsTriggerSet("Hold"));
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
}

}  // namespace
}  // namespace bistro::testing
