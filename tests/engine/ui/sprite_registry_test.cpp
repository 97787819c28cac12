/*
 * Loads sprite definitions from JSON text and files into a SpriteRegistry and checks what is kept,
 * what is refused and where the refusals are reported. LoadJson and LoadFile return the number of
 * entries loaded, and Find and Has look them up by name. A faulty entry costs only itself. Its
 * message goes to the log, which LogCapture records here, or to the caller's error list if one is
 * passed. The last test loads the game's own sprite file.
 */
#include "engine/ui/sprite_registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/field_json.h"
#include "engine/core/log.h"

namespace bistro::ui {
namespace {

// The three ways to describe a sprite: a single shape written directly in the entry, a list of
// layers, or an image file.
TEST(SpriteRegistryTest, EntriesLoadFromShapesLayersOrImages) {
  SpriteRegistry r;
  Json doc = Json::parse(R"({ "sprites": {
    "coin": { "shape": "coin", "color": "#ffc83d", "outline": "#b8860b", "glyph": "¥", "glyphColor": "#8a5a00" },
    "burger": { "layers": [ { "shape": "dome", "color": [0.9, 0.6, 0.3], "box": [0.1, 0.5, 0.8, 0.35] },
                            { "shape": "roundedRect", "color": "#7a4222", "box": [0.08, 0.35, 0.84, 0.15], "corner": 0.5 } ] },
    "logo": { "image": "ui/logo.png", "size": [256, 128] } } })");
  EXPECT_EQ(r.LoadJson(doc, "sprites.json"), 3);
  const SpriteDef* coin = r.Find("coin");
  ASSERT_NE(coin, nullptr);
  // A shape written directly in the entry becomes a sprite with one layer, so code that uses
  // sprites only has to deal with layers. The size is asserted before indexing.
  ASSERT_EQ(coin->layers.size(), 1u);
  EXPECT_EQ(coin->layers[0].shape, SpriteShape::Coin);
  // The green byte of #ffc83d is c8, which is 200 of 255.
  EXPECT_NEAR(coin->layers[0].color.g, 200 / 255.0f, 1e-5f);
  EXPECT_GT(coin->layers[0].outlineWidth, 0) << "an outline colour alone gets a width";
  EXPECT_EQ(coin->glyph, "¥");
  const SpriteDef* burger = r.Find("burger");
  ASSERT_NE(burger, nullptr);
  ASSERT_EQ(burger->layers.size(), 2u);
  // Layers keep the order of the file: the dome is layer 0 and the rounded rectangle layer 1.
  EXPECT_EQ(burger->layers[1].shape, SpriteShape::RoundedRect);
  EXPECT_EQ(burger->layers[1].corner, 0.5f);
  EXPECT_EQ(burger->layers[0].box, Vector4(0.1f, 0.5f, 0.8f, 0.35f));
  const SpriteDef* logo = r.Find("logo");
  ASSERT_NE(logo, nullptr);
  // An image sprite has no layers, which tells it apart from one made of shapes.
  EXPECT_TRUE(logo->layers.empty());
  EXPECT_EQ(logo->size, Vector2(256, 128));
}

TEST(SpriteRegistryTest, ABadEntryIsNamedAndLeftOutWhileTheRestLoad) {
  // Each row pairs an entry with part of the message it must cause. An entry has just one thing
  // wrong with it, because the loop expects exactly one log line. "#ggg000", for example, has the
  // right length but no hex digits, and "abcde" is one character over the limit of 4.
  const std::pair<const char*, const char*> bad[] = {
      {R"({ "shape": "blob" })", "\"shape\" should be one of"},
      {R"({ "shape": "rect", "layers": [ { "shape": "rect" } ] })", "both \"shape\" and \"layers\""},
      {R"({ "shape": "rect", "colour": "#fff" })", "unknown key \"colour\""},
      {R"({ "shape": "rect", "color": "#ggg000" })", "\"color\" should be"},
      {R"({ "shape": "star", "glyph": "abcde" })", "at most 4 characters"},
      {R"({ "glyph": "?" })", "needs a \"shape\", \"layers\" or an \"image\""},
      {R"({ "shape": "rect", "box": [0, 0, 0, 1] })", "positive width and height"},
      {R"({ "layers": [ { "color": "#fff" } ] })", "layers[0]: a layer needs a \"shape\""},
      {R"({ "layers": [] })", "non-empty array"},
      {R"("rect")", "should be an object"},
  };
  for (auto& [entry, why] : bad) {
    SCOPED_TRACE(entry);
    SpriteRegistry r;
    LogCapture log;
    // The entry is pasted in as raw JSON, so a row may also be something other than an object,
    // such as the plain string "rect".
    Json doc = Json::parse(std::string(R"({"sprites": {"good": {"shape": "circle"}, "broken": )") + entry + "}}");
    EXPECT_EQ(r.LoadJson(doc, "sprites.json"), 1);
    EXPECT_TRUE(r.Has("good"));
    EXPECT_FALSE(r.Has("broken"));
    // Stops the test if nothing was logged, since the next lines index the first log line.
    ASSERT_EQ(log.lines().size(), 1u);
    // The message names both the file and the sprite, so whoever edits the file can find the
    // entry.
    EXPECT_NE(log.lines()[0].text.find("sprites.json: sprite \"broken\""), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(why), std::string::npos) << log.lines()[0].text;
  }
}

TEST(SpriteRegistryTest, AnUnreadableFileLoadsNothing) {
  SpriteRegistry r;
  LogCapture log;
  EXPECT_EQ(r.LoadFile("/nonexistent/sprites.json"), 0);
  // This is valid JSON, but an array at the top instead of an object. It counts as an error of the
  // document, so each of the two calls logs once.
  EXPECT_EQ(r.LoadJson(Json::parse("[1]"), "x.json"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(r.size(), 0);
}

TEST(SpriteRegistryTest, GivenAListWhatIsLeftOutGoesThereInsteadOfTheLog) {
  SpriteRegistry r;
  LogCapture log;
  std::vector<std::string> errors;
  Json doc = Json::parse(R"({"sprites": {"good": {"shape": "circle"}, "broken": {"shape": "blob"}, "": {"shape": "rect"}}})");
  EXPECT_EQ(r.LoadJson(doc, "sprites.json", &errors), 1);
  // The entry with the empty name is reported first although it is written last, so messages need
  // not follow the order of the document.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("sprites.json: a sprite with an empty name is left out"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("sprites.json: sprite \"broken\""), std::string::npos) << errors[1];
  EXPECT_EQ(r.LoadFile("/nonexistent/sprites.json", &errors), 0);
  // Now three: LoadFile adds to the list and leaves the two earlier messages in place. One list
  // can thus collect the errors of several loads.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[2].find("cannot read /nonexistent/sprites.json"), std::string::npos);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST(SpriteRegistryTest, TheGamesSpriteFileHasEveryIconItNames) {
  // Found from the place of this source file: three directories up from tests/engine/ui, then into
  // assets. If the compiler was given a relative path, the result depends on the directory the
  // test runs in.
  auto path = std::filesystem::path(__FILE__).parent_path() / "../../../assets/sprites.json";
  SpriteRegistry r;
  LogCapture log;
  EXPECT_GT(r.LoadFile(path.string()), 0);
  // An empty log means that no entry of the file was refused, including those not in the list
  // below.
  EXPECT_EQ(log.lines().size(), 0u) << (log.lines().empty() ? "" : log.lines()[0].text);
  const char* required[] = {
      "coin", "gem", "star", "star_empty", "burger", "fries", "pizza", "hotdog", "donut", "slushie", "coffee_cup",
      "cake", "pie", "lollipop", "candy_cane", "nuggets", "ice_cream_cone", "fish", "crab", "taco", "burrito",
      "spaghetti", "steak", "croissant", "chocolate_cake", "raw_burger", "raw_fries", "raw_pizza", "raw_hotdog",
      "raw_donut", "raw_cake", "raw_nuggets", "raw_fish", "raw_steak", "cup_empty", "joystick_ring",
      "joystick_knob", "button_green", "button_blue", "button_orange", "button_red", "button_grey", "button_close",
      "panel", "panel_dark", "panel_header", "white", "patience_bar_bg", "patience_bar_fill", "loading_bar_bg",
      "loading_bar_fill", "slider_bg", "slider_fill", "lock", "arrow", "emoji_happy", "emoji_angry",
      "emoji_love", "ad", "noads", "cross", "check", "customer", "hand", "glare", "settings", "sound_on",
      "sound_off", "vibration_on", "vibration_off", "joystick_on", "joystick_off", "gift", "red_envelope", "shop",
      "plus", "timer", "magnet", "roller_skate", "double_coins", "infinite"};
  // EXPECT rather than ASSERT, so one run names all the missing icons.
  for (const char* name : required) EXPECT_TRUE(r.Has(name)) << name;
}

}  // namespace
}  // namespace bistro::ui
