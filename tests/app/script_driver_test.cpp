/*
 * Runs short text scripts through app::RunScript and checks the exit code, the printed report and
 * what reached the game. The fixture supplies a small world and a fake host that steps that world
 * and records input, taps and scene loads instead of acting on them. Expectations read component
 * fields, saved prefs or the ad SDK, so tests prepare those before running a script. Exit code 0
 * means the script passed, 1 that an expectation failed and 2 that a line or the script itself
 * could not be used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/run_limits.h"
#include "app/script_driver.h"
#include "engine/core/component_impl.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "platform/fake_distribution_sdk.h"
#include "game/edition/reward_tips.h"
#include "tests/game/edition/plain_reward_tips.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// A component with an int, a string and a vector for scripts to read by name through Fields. Its
// count goes up once per Update, so on an active object it tells how many frames the world has
// stepped.
struct Counter : Component {
  BISTRO_COMPONENT(Counter)
  int count = 0;
  std::string label = "plate";
  Vector3 offset{1, 2, 3};
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("label", label);
    v("offset", offset);
  }
  void Update() override { ++count; }
};
BISTRO_COMPONENT_IMPL(Counter)

class FakeHost : public app::ScriptHost {
 public:
  explicit FakeHost(World& w) : w_(w) {}
  World& world() override { return w_; }
  // With this step "seconds 0.5" comes to five frames.
  float frameStep() const override { return 0.1f; }
  void RunFrames(std::int64_t n) override {
    // A long run is only counted: the world would take hours to step it.
    if (n <= 1000) w_.RunFrames(static_cast<int>(n), 0.1f);
    // Counts the skipped long runs too, so frames can be far ahead of Counter.count once a script
    // asks for more than 1000 at a time.
    frames += n;
    if (eachRun) eachRun();
  }
  std::function<void()> eachRun;  // after every RunFrames
  void SetStick(float x, float y) override { stick = {x, y}; }
  // The pressed state travels in z: 1 for down, 0 for up.
  void Touch(float x, float y, bool down) override { touches.push_back({x, y, down ? 1.0f : 0.0f}); }
  void SetKey(const std::string& key, bool held) override { keys.push_back(key + (held ? " down" : " up")); }
  bool Tap(const std::string& path, std::string& why) override {
    taps.push_back(path);
    // Filled in on success as well; the return value alone decides, and "Missing" is the one path
    // that fails.
    why = "no UI element at " + path;
    return path != "Missing";
  }
  bool LoadScene(const std::string& name, std::string&) override {
    scenes.push_back(name);
    return true;
  }
  bool Screenshot(const std::string&, std::string& why) override {
    // Fails each time, as a host without a window would, which gives the script driver a host
    // error to report.
    why = "no window";
    return false;
  }
  std::int64_t frames = 0;
  Vector2 stick{0, 0};
  std::vector<Vector3> touches;
  std::vector<std::string> keys;
  std::vector<std::string> taps, scenes;

 private:
  World& w_;
};

// Builds a Level holding an active Table with a Counter and an inactive Hidden, over an in-memory
// prefs store. Tests share one host across several Run calls, so its recordings add up until a
// test clears them.
class ScriptDriverTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    GameObject* level = world->CreateGameObject("Level");
    GameObject* table = world->CreateGameObject("Table", &level->transform());
    table->AddComponent<Counter>();
    world->CreateGameObject("Hidden", &level->transform())->SetActive(false);
    host = std::make_unique<FakeHost>(*world);
  }
  void TearDown() override {
    // The host keeps a reference to the world, so it goes before the world does.
    host.reset();
    Prefs::Use(nullptr);
    WorldFixture::TearDown();
  }
  app::ScriptResult Run(const std::string& text) {
    std::istringstream in(text);
    // Emptied first, so that out holds the report of the latest run only. The host is not reset
    // here.
    out.str("");
    return app::RunScript(in, "t.script", *host, out);
  }
  std::unique_ptr<PrefsStore> store;
  std::unique_ptr<FakeHost> host;
  std::ostringstream out;
};

TEST_F(ScriptDriverTest, RunsFramesAndExpectsThroughTheFieldList) {
  // 3 frames plus 0.5 s at 0.1 s a frame make 8, and Counter.count agrees. 3.00001 passing for 3
  // shows that numbers are compared with a small tolerance.
  auto r = Run(
      "# a comment\n"
      "frames 3\n"
      "seconds 0.5\n"
      "expect Level/Table Counter.count == 8\n"
      "expect Level/Table Counter.count >= 8\n"
      "expect Level/Table Counter.label == plate\n"
      "expect Level/Table Counter.offset == [1, 2, 3.00001]\n"
      "expect Level/Hidden GameObject.activeSelf == false\n"
      "expect Level/Table Transform.position == [0, 0, 0]\n");
  EXPECT_EQ(host->frames, 8);
  EXPECT_EQ(r.exitCode, 0) << out.str();
  EXPECT_EQ(r.passed, 6);
  EXPECT_NE(out.str().find("6 passed, 0 failed"), std::string::npos);
}

TEST_F(ScriptDriverTest, FailedExpectPrintsExpectedAndActualAndExitsOne) {
  auto r = Run("frames 2\nexpect Level/Table Counter.count > 5\nframes 100\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(host->frames, 2) << "stops at the failed expect";
  EXPECT_NE(out.str().find("t.script:2: expect failed"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("expected: > 5"), std::string::npos);
  EXPECT_NE(out.str().find("actual:   2"), std::string::npos);
  EXPECT_NE(out.str().find("0 passed, 1 failed"), std::string::npos);

  // A value that is not UTF-8 is shown, not thrown over.
  r = Run("expect Level/Table Counter.count == \"T\xff\xffwn\"\n");
  EXPECT_EQ(r.exitCode, 1);
  // Each of the two stray bytes comes out as a replacement character of its own, U+FFFD, which is
  // EF BF BD in UTF-8.
  EXPECT_NE(out.str().find("T\xef\xbf\xbd\xef\xbf\xbdwn"), std::string::npos) << out.str();
}

TEST_F(ScriptDriverTest, RewardOpensTheLivePopup) {
  // The two entries differ by the suffix _VideoUpgrade. The optional last argument of the reward
  // command is added to the name, so "gift_mfzs plain _VideoUpgrade" picks the second entry.
  RewardTips* tips = MakePlainRewardTips(*world, {{"gift_mfzs", false, 0, "free coins", false},
                                                   {"gift_mfzs_VideoUpgrade", false, 0, "free unlock", false}});
  struct Case {
    const char* line;
    const char* des;
    bool bonus;
  } cases[] = {{"reward gift_mfzs bonus\n", "free coins", true},
               {"reward gift_mfzs plain _VideoUpgrade\n", "free unlock", false}};
  for (const Case& c : cases) {
    // Closed before each line, so an open popup afterwards is the work of that line and not of the
    // case before.
    tips->Hide();
    auto r = Run(c.line);
    EXPECT_EQ(r.exitCode, 0) << out.str();
    EXPECT_TRUE(tips->IsOpen()) << c.line;
    EXPECT_EQ(tips->txtDes->text, c.des) << c.line;
    EXPECT_EQ(tips->objBonus->activeSelf(), c.bonus) << c.line;
  }
}

TEST_F(ScriptDriverTest, BrokenLinesStopWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\njump 3\n", "t.script:2: unknown command \"jump\""},
      {"frames x\n", "t.script:1: frames: not a frame count"},
      {"stick 1\n", "t.script:1: stick: expected 2 arguments"},
      {"pref set k bool 1\n", "t.script:1: pref set: the type is int, float or string"},
      {"expect Level/Table Counter.count ~ 3\n", "t.script:1: expect: unknown operator ~"},
      {"pref expect isMuted ~ 1\n", "t.script:1: pref expect: unknown operator ~"},
      {"dump Nope\n", "t.script:1: dump: no object at Nope"},
      {"tap Missing\n", "t.script:1: tap: no UI element at Missing"},
      {"screenshot a.png\n", "t.script:1: screenshot: no window"},
      {"reward gift_mfzs twice\n", "t.script:1: reward: expected bonus or plain, got twice"},
      {"reward gift_mfzs bonus\n", "t.script:1: reward: no reward popup in this scene"},
      {"reward gift_mfzs\n", "t.script:1: reward: expected at least 2 arguments"},
      // Wrong counts of arguments, the pref forms included.
      {"frames\n", "t.script:1: frames: expected 1 argument: frames N"},
      {"frames 1 2\n", "t.script:1: frames: expected 1 argument: frames N"},
      {"quit now\n", "t.script:1: quit: expected no arguments: quit"},
      {"release 1\n", "t.script:1: release: expected no arguments: release"},
      {"tap\n", "t.script:1: tap: expected 1 argument"},
      {"dump Level Table\n", "t.script:1: dump: expected 1 argument"},
      {"pref get\n", "t.script:1: pref get: expected 1 argument: pref get KEY"},
      {"pref get a b\n", "t.script:1: pref get: expected 1 argument"},
      {"pref set k int\n", "t.script:1: pref set: expected at least 3 arguments"},
      {"expect Level/Table Counter.count ==\n", "t.script:1: expect: expected at least 4 arguments"},
      {"pref\n", "t.script:1: pref: expected \"pref get KEY\", \"pref set KEY int|float|string VALUE\""},
      {"pref forget k\n", "t.script:1: pref: expected \"pref get KEY\""},
      // Numbers are whole decimals in range: no sign, hex, trailing letters or overflow.
      {"frames +5\n", "t.script:1: frames: not a frame count"},
      {"frames 0x10\n", "t.script:1: frames: not a frame count"},
      {"frames 1.5\n", "t.script:1: frames: not a frame count"},
      {"frames 99999999999999999999\n", "t.script:1: frames: not a frame count"},
      {"seconds 0x10\n", "t.script:1: seconds: not a duration"},
      {"seconds 2s\n", "t.script:1: seconds: not a duration"},
      {"stick 1e39 0\n", "t.script:1: stick: expected two numbers"},
      {"touch nan 1\n", "t.script:1: touch: expected two numbers"},
      {"pref set k int 2147483648\n", "t.script:1: pref set: not an int: 2147483648"},
      {"pref set k int 5 6\n", "t.script:1: pref set: not an int: 5 6"},
      {"pref set k float 1e39\n", "t.script:1: pref set: not a float: 1e39"},
      {"key Escap down\n", "t.script:1: key: no such key: Escap"},
      {"key Escape pressed\n", "t.script:1: key: expected down or up: pressed"},
      {"key Escape\n", "t.script:1: key: expected 2 arguments"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.script);
    // 2 sets a line that cannot be carried out apart from an expectation that did not hold, which
    // gives 1.
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << c.script << " printed: " << out.str();
  }
}

TEST_F(ScriptDriverTest, RunsUpToAYearOfGameTimeALineAndRefusesMore) {
  // A year of the host's 0.1 s frames (as the float step the game really takes).
  const std::int64_t year = app::MaxRunFrames(0.1f);
  // 31536000 s / 0.1 s is 315360000 frames, but the float 0.1f lies slightly above 0.1, so about
  // five fewer fit into the year; hence the margin of 10.
  ASSERT_NEAR(static_cast<double>(year), 315360000.0, 10.0);
  auto r = Run("seconds 31536000\nframes " + std::to_string(year) + "\nseconds 0.25\n");
  EXPECT_EQ(r.exitCode, 0) << out.str();
  // The bound holds for each line, not for the script: two full years run one after the other. The
  // last line's 0.25 s is two and a half frames, counted as three, with one frame of leeway for
  // rounding.
  EXPECT_NEAR(static_cast<double>(host->frames), 2.0 * static_cast<double>(year) + 3, 1.0);

  // Takes in the first frame count past the bound, values that overflow an int or a double,
  // negative ones and those that are not finite.
  const std::string refused[] = {"frames " + std::to_string(year + 1),
                                 "frames 2147483648",
                                 "frames -1",
                                 "seconds 31536001",
                                 "seconds 2e8",
                                 "seconds 1e9",
                                 "seconds 1e30",
                                 "seconds 1e400",
                                 "seconds nan",
                                 "seconds inf",
                                 "seconds -0.5",
                                 "seconds -1e30"};
  for (const std::string& line : refused) {
    // The host outlives the loop's runs, so the count has to start from zero for each line.
    host->frames = 0;
    // The refused line stands between two good ones: a count of 1 shows that the first ran and the
    // last did not.
    r = Run("frames 1\n" + line + "\nframes 1\n");
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_EQ(host->frames, 1) << line << ": nothing runs from the refused line on";
    // The report ends with the argument as it was written, so for "seconds 2e8" the text looked
    // for ends in "(a year of game time): 2e8".
    const size_t space = line.find(' ');
    const std::string message =
        line.rfind("frames", 0) == 0
            ? "t.script:2: frames: not a frame count from 0 to " + std::to_string(year) + " (a year of game time): "
            : "t.script:2: seconds: not a duration from 0 to 31536000 seconds (a year of game time): ";
    EXPECT_NE(out.str().find(message + line.substr(space + 1)), std::string::npos) << line << " printed: " << out.str();
  }
}

TEST_F(ScriptDriverTest, AFieldPathPastTheValueFailsTheExpect) {
  // A path that leads nowhere is a failed expectation, exit code 1, and the reason takes the place
  // of the actual value. 18446744073709551616 is 2 to the 64th, which would wrap round to index 0
  // in 64-bit arithmetic and read x. Counter.offset has the indices 0 to 2, so 3 is the first one
  // past it.
  struct Case {
    const char* what;
    const char* actual;
  } cases[] = {
      {"Transform.position.99999999999", "Transform has no field position.99999999999"},
      {"Transform.position.18446744073709551616", "Transform has no field position.18446744073709551616"},
      {"Counter.offset.3", "Counter has no field offset.3"},
      {"Counter.offset.-1", "Counter has no field offset.-1"},
      {"Counter.offset.", "Counter has no field offset."},
      {"Counter.label.x", "Counter has no field label.x"},
      {"Sprite.color", "Level/Table has no Sprite"},
  };
  for (const Case& c : cases) {
    auto r = Run(std::string("expect Level/Table ") + c.what + " == 1\n");
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(out.str().find(std::string("actual:   ") + c.actual), std::string::npos)
        << c.what << " printed: " << out.str();
  }
}

TEST_F(ScriptDriverTest, ReadsWindowsLineEndsAndRefusesWhatIsNoScript) {
  auto r = Run("pref set name string Bistro\r\nexpect Level/Table Counter.label == plate\r\n\r\n");
  EXPECT_EQ(r.exitCode, 0) << out.str();
  // The carriage return must not end up in the saved string; the line holding nothing else counts
  // as blank.
  EXPECT_EQ(Prefs::GetString("name"), "Bistro");

  r = Run("frames 1\n" + std::string(70000, 'x') + "\nframes 1\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(out.str().find("t.script:2: the line is longer than 65536 characters"), std::string::npos) << out.str();

  // A script that cannot be read is not an empty one that passed.
  std::istringstream unreadable;
  // With failbit set before the first read, a loop that simply reads until failure would see no
  // lines and report success.
  unreadable.setstate(std::ios::failbit);
  out.str("");
  r = app::RunScript(unreadable, "t.script", *host, out);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(out.str(), "t.script: cannot read the script\n");

  // Nor is one whose reading breaks off.
  struct BreaksOff : std::streambuf {
    std::string text = "frames 1\n";
    bool given = false;
    // Hands out the one line on the first call and throws on the second. The standard stream's
    // read functions catch such an exception and set badbit, so the reader sees a broken stream
    // where it might have seen a plain end.
    int_type underflow() override {
      if (given) throw std::runtime_error("the device is gone");
      given = true;
      setg(text.data(), text.data(), text.data() + text.size());
      return traits_type::to_int_type(*gptr());
    }
  } source;
  std::istream broken(&source);
  out.str("");
  // Earlier scripts in this test have already run frames on the same host.
  host->frames = 0;
  r = app::RunScript(broken, "t.script", *host, out);
  EXPECT_EQ(r.exitCode, 2);
  // The first line was carried out before the reading broke off: lines run as they are read, not
  // after the whole script has been loaded.
  EXPECT_EQ(host->frames, 1);
  EXPECT_NE(out.str().find("t.script:1: cannot read the script past this line"), std::string::npos) << out.str();
}

TEST_F(ScriptDriverTest, PrefsSetAndGetByType) {
  // A string value is the rest of the line, spaces, quotes and braces included, so JSON needs no
  // escaping. Asking for a key that was not saved prints "(none)" and still exits with 0, unlike
  // pref expect, which fails on one.
  auto r = Run(
      "pref set levelNumber int 3\n"
      "pref set speed float 2.5\n"
      "pref set HongbaoStarter.HongbaoData string {\"hongbaoAmount\": 0.3}\n"
      "pref get levelNumber\npref get speed\npref get HongbaoStarter.HongbaoData\npref get missing\n");
  EXPECT_EQ(r.exitCode, 0) << out.str();
  EXPECT_EQ(Prefs::GetInt("levelNumber"), 3);
  const std::string s = out.str();
  EXPECT_NE(s.find("levelNumber = 3\n"), std::string::npos);
  EXPECT_NE(s.find("speed = 2.5\n"), std::string::npos);
  EXPECT_NE(s.find("HongbaoStarter.HongbaoData = {\"hongbaoAmount\": 0.3}\n"), std::string::npos);
  EXPECT_NE(s.find("missing = (none)\n"), std::string::npos);
}

TEST_F(ScriptDriverTest, PrefExpectComparesTheSavedValue) {
  // Saved straight through Prefs rather than by "pref set", so the comparison is tested on its own
  // for an int, a float and a string.
  Prefs::SetInt("isMuted", 1);
  Prefs::SetFloat("speed", 2.5f);
  Prefs::SetString("name", "Bistro");
  auto r = Run("pref expect isMuted == 1\npref expect speed > 2\npref expect name == Bistro\n");
  EXPECT_EQ(r.exitCode, 0) << out.str();
  EXPECT_EQ(r.passed, 3);

  // These are failed expectations, exit code 1, although the last one compares a word with a
  // number. An unknown operator is a broken line instead and gives 2.
  struct Case {
    const char* script;
    const char* actual;
  } failures[] = {
      {"pref expect isMuted == 0\n", "actual:   1"},
      {"pref expect haptic == 1\n", "actual:   no saved value haptic"},
      {"pref expect name > 3\n", "operator > needs numbers"},
  };
  for (const Case& c : failures) {
    r = Run(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_NE(out.str().find("t.script:1: expect failed"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(c.actual), std::string::npos) << c.script << " printed: " << out.str();
  }
}

TEST_F(ScriptDriverTest, InputCommandsReachTheHostAndQuitStops) {
  auto r = Run("stick 0.5 2\ntouch 100 200\ndrag 120 260\nrelease\ntap Canvas/Play\nkey esc down\nkey T up\n"
               "scene TownScene\nquit\nframes 5\n");
  // Quitting is told by its own flag, and "frames 5" after it does not run, so the host has
  // counted no frames.
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(host->frames, 0);
  EXPECT_FLOAT_EQ(host->stick.y, 1.0f) << "the stick is clamped";
  // touch, drag and release each send one touch; the release is the last and the only one with z
  // at 0.
  ASSERT_EQ(host->touches.size(), 3u);
  EXPECT_EQ(host->touches[2].z, 0.0f);
  EXPECT_EQ(host->taps, std::vector<std::string>{"Canvas/Play"});
  EXPECT_EQ(host->keys, (std::vector<std::string>{"Escape down", "T up"})) << "keys by their canonical names";
  EXPECT_EQ(host->scenes, std::vector<std::string>{"TownScene"});
}

TEST_F(ScriptDriverTest, AdCommandsReachTheDistributionSdk) {
  FakeDistributionSdk sdk;
  // The SDK lives on this test's stack, so it has to be taken out of use again before the test
  // returns.
  Distribution::Use(&sdk);
  auto r = Run("ad open gift_mfzs\nad open banner\nad close banner\nad page privacy\nad page agreement\n"
               "ad page more\n");
  EXPECT_EQ(r.exitCode, 0) << out.str();
  // The banner counts as opened too, but only gift_mfzs is a video: two opened, one open video.
  ASSERT_EQ(sdk.opened.size(), 2u);
  EXPECT_EQ(sdk.opened[0].name, "gift_mfzs");
  EXPECT_EQ(sdk.OpenVideos(), 1);
  EXPECT_EQ(sdk.closed, std::vector<std::string>{"banner"});
  EXPECT_EQ(sdk.privacyOpens + sdk.agreementOpens + sdk.moreGamesOpens, 3);
  r = Run("ad page elsewhere\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(out.str().find("t.script:1: ad page: expected privacy, agreement or more"), std::string::npos) << out.str();
  // The gift_mfzs video is still open; it is ended while the SDK is still the one in use.
  sdk.FinishVideo(AdResult::Success);
  Distribution::Use(nullptr);
}

TEST_F(ScriptDriverTest, VideoAsksTheBridgeAndJudgesItsAnswer) {
  FakeDistributionSdk sdk;
  Distribution::Use(&sdk);
  // The exit code tells whether the answer matched the word in the script: 0 if so, 1 if not, 2
  // for a word that is neither rewarded nor unrewarded. A video that is not ready counts as
  // unrewarded, while one that opens and does not end gives "no answer", which fails even an
  // expected "unrewarded".
  struct Case {
    const char* line;
    bool ready;
    std::optional<AdResult> result;  // how the open video ends after a few frames; none: never
    int exitCode;
    const char* actual;  // the answer printed by a failure
  } cases[] = {
      {"video gift_mfzs rewarded\n", true, AdResult::Success, 0, ""},
      {"video gift_mfzs unrewarded\n", true, AdResult::Failed, 0, ""},
      {"video gift_mfzs rewarded\n", true, AdResult::Failed, 1, "actual:   \"unrewarded\""},
      {"video gift_mfzs unrewarded\n", false, std::nullopt, 0, ""},
      {"video gift_mfzs unrewarded\n", true, std::nullopt, 1, "actual:   \"no answer\""},
      {"video gift_mfzs watched\n", true, AdResult::Success, 2, "expected rewarded or unrewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    sdk.ready["gift_mfzs"] = c.ready;
    int runs = 0;
    // The command waits by running frames in several steps, and this is called after each of them.
    // The video ends on the third, so the answer arrives in the middle of the wait.
    host->eachRun = [&] {
      if (++runs == 3 && c.result) sdk.FinishVideo(*c.result);
    };
    out.str("");
    auto r = Run(c.line);
    EXPECT_EQ(r.exitCode, c.exitCode) << out.str();
    EXPECT_NE(out.str().find(c.actual), std::string::npos) << out.str();
    // The case without an answer leaves its video open; closing until FinishVideo returns false
    // keeps it from being taken for the next case's video.
    while (sdk.FinishVideo(AdResult::Failed)) {
    }
  }
  // The callback refers to locals of the loop that are gone by now, so it must not stay on the
  // host.
  host->eachRun = nullptr;
  Distribution::Use(nullptr);
}

// Scripts give touch points as a person reads the screen: from the top-left corner, y down.
// The engine's input counts y up from the bottom row.
TEST_F(ScriptDriverTest, TouchPointsCountYDownFromTheTop) {
  // Screen::height is shared by the whole process, so the value found here is put back at the end.
  const int savedHeight = Screen::height;
  struct Case {
    int screenHeight;
    const char* line;
    Vector2 engine;
  } cases[] = {
      {1920, "touch 0 0\n", {0, 1919}},         // the top-left pixel
      {1920, "touch 1079 1919\n", {1079, 0}},   // the bottom-right one
      {1920, "drag 540 87.5\n", {540, 1831.5f}},
      {960, "touch 10 100\n", {10, 859}},
  };
  for (const Case& c : cases) {
    Screen::height = c.screenHeight;
    host->touches.clear();
    auto r = Run(c.line);
    EXPECT_EQ(r.exitCode, 0) << c.line;
    ASSERT_EQ(host->touches.size(), 1u) << c.line;
    EXPECT_FLOAT_EQ(host->touches[0].x, c.engine.x) << c.line;
    // The engine's y is height - 1 - y, since rows count from 0: 1920 - 1 - 87.5 = 1831.5, and on
    // the 960 screen 960 - 1 - 100 = 859. x is passed on as given.
    EXPECT_FLOAT_EQ(host->touches[0].y, c.engine.y) << c.line;
    EXPECT_EQ(host->touches[0].z, 1.0f) << c.line;
  }
  Screen::height = savedHeight;
}

TEST_F(ScriptDriverTest, DumpWritesEveryComponent) {
  // offset.y and offset.1 name the same number: a vector's parts can be reached by letter or by
  // index from 0.
  auto r = Run("expect Level/Table Counter.offset.y == 2\nexpect Level/Table Counter.offset.1 == 2\ndump Level/Table\n");
  EXPECT_EQ(r.exitCode, 0);
  // The dump is one JSON object with a key per component. Cutting after the last brace drops the
  // summary line, and parsing from the first character works because passed expects print nothing
  // ahead of it.
  Json j = Json::parse(out.str().substr(0, out.str().rfind('}') + 1));
  EXPECT_EQ(j["Counter"]["label"], "plate");
  EXPECT_EQ(j["GameObject"]["name"], "Table");
}

}  // namespace
}  // namespace bistro::testing
