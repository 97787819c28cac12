/*
 * Runs a text script against a host that steps frames and feeds input. Each line is split into
 * words and matched to a table row, which holds the argument counts and the method to call; the
 * method returns an empty string, or the reason the line is broken. Expectations meet in one
 * judging method, where a failure sets exit code 1, while a broken line sets 2, and either one
 * ends the loop before the next line. Objects are seen through a JSON dump, so an expectation
 * names a component and field by their keys there.
 */
#include "app/script_driver.h"

#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/parse_number.h"
#include "app/run_limits.h"
#include "engine/core/field_json.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/core/log.h"
#include "engine/input/key_names.h"
#include "engine/store/prefs.h"
#include "platform/ad_kind.h"
#include "platform/distribution_sdk.h"
#include "game/edition/reward_tips.h"
#include "game/edition/sdk_manager.h"

namespace bistro::app {
namespace {

// A value as text. A script's own words may hold bytes that are not UTF-8: they
// are shown replaced, not thrown over.
std::string Text(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A script line of a thousand columns is already unusual; a longer one is a wrong file.
constexpr size_t kMaxLineLength = 64 * 1024;

// The next line into `line`, without its end of line; false at the end of the script.
// A line past the length limit stops the read with `tooLong`.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  // Tells a blank line from the end of the script: a blank line has read at least its newline, so
  // it returns true with `line` empty.
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') break;
    // Tested after the newline and before the character is added, so a line of exactly 65536
    // characters passes and one more stops the read.
    if (line.size() == kMaxLineLength) {
      tooLong = true;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  // A script with Windows line ends leaves a carriage return here, and it would end up inside a
  // value taken as written.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

struct Word {
  std::string text;
  size_t at;  // where it starts in the line
};

std::vector<Word> Split(const std::string& line) {
  std::vector<Word> words;
  // The cast is needed because isspace is undefined for negative values, which the bytes of
  // non-ASCII text can be where char is signed.
  auto space = [&](size_t i) { return std::isspace(static_cast<unsigned char>(line[i])) != 0; };
  for (size_t i = 0; i < line.size();) {
    if (space(i)) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < line.size() && !space(i)) ++i;
    words.push_back({line.substr(start, i - start), start});
  }
  return words;
}

// A command's arguments: the words after its name, on the line they came from.
struct Args {
  // Borrowed, and the words go away when the handler returns. A callback that may run later needs
  // its own copy, as AdOpen takes.
  const std::string& line;
  std::vector<Word> words;
  size_t size() const { return words.size(); }
  const std::string& operator[](size_t i) const { return words[i].text; }
  // The line from argument `i` to its end, as written: a value may hold spaces.
  std::string From(size_t i) const { return line.substr(words[i].at); }
};

// Compares a field value with the script's value. Numbers compare as numbers
// (== with a small tolerance); anything else as JSON equality.
bool Compare(const Json& actual, const std::string& op, const Json& expected, std::string& why) {
  if (actual.is_number() && expected.is_number()) {
    double a = actual.get<double>(), e = expected.get<double>();
    // The tolerance grows with the expected value: 0.0001 up to 1, then in proportion, so 200
    // allows 0.02 and 200.01 passes as equal.
    const double tol = 1e-4 * std::max(1.0, std::abs(e));
    if (op == "==") return std::abs(a - e) <= tol;
    if (op == "!=") return std::abs(a - e) > tol;
    // The strict comparisons have no tolerance, so 4.99999 is both equal to 5 and less than 5.
    if (op == "<") return a < e;
    if (op == "<=") return a <= e + tol;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e - tol;
  }
  if (op == "==" || op == "!=") {
    bool same = actual == expected;
    // Exact equality is too strict for vectors, so arrays of one length are compared element by
    // element with the numeric tolerance: [1.00001, 0, 0] equals [1, 0, 0]. Nested arrays recurse
    // the same way.
    if (!same && actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
      same = true;
      for (size_t i = 0; i < actual.size() && same; ++i) {
        std::string ignored;
        same = Compare(actual[i], "==", expected[i], ignored);
      }
    }
    return op == "==" ? same : !same;
  }
  why = "operator " + op + " needs numbers";
  return false;
}

// Handlers ask this before they compare, so a mistyped operator is a broken line (exit code 2) and
// not a failed expectation (1).
bool KnownOperator(const std::string& op) {
  static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// Declared early because the table's row type holds a pointer to one of its methods.
class Script;
// Runs one line's command; returns why the line is broken, or "" when it is not.
using Handler = std::string (Script::*)(const Args&);

struct Command {
  std::string_view name;   // one word, or two for the pref commands
  std::string_view usage;  // its arguments, for the message of a wrong count
  size_t minArgs, maxArgs;
  Handler run;
};

// As an upper count it lets a value of several words through.
constexpr size_t kAnyCount = std::numeric_limits<size_t>::max();

class Script {
 public:
  Script(const std::string& fileName, ScriptHost& host, std::ostream& out)
      : fileName_(fileName), host_(host), out_(out) {}

  ScriptResult Run(std::istream& in);

  std::string Frames(const Args& a) {
    // The bound depends on the host's step: at 1/30 s a year is about 946 million frames.
    const std::int64_t most = MaxRunFrames(host_.frameStep());
    std::int64_t n = 0;
    if (!ParseNumber(a[0], n) || n < 0 || n > most)
      return "not a frame count from 0 to " + std::to_string(most) + " (a year of game time): " + a[0];
    host_.RunFrames(n);
    return {};
  }
  std::string Seconds(const Args& a) {
    double s = 0;
    if (!ParseNumber(a[0], s) || s < 0 || s > kMaxRunSeconds)
      return "not a duration from 0 to " + MaxRunSecondsText() + ": " + a[0];
    const double step = host_.frameStep();
    // 2.5 s at 1/30 s gives 75 frames after rounding. A step of 0 runs none instead of dividing by
    // it.
    const double frames = step > 0 ? std::min(s / step, static_cast<double>(MaxRunFrames(step))) : 0;
    host_.RunFrames(std::llround(frames));
    return {};
  }
  // Stick, touch and key commands only set the input state; the game sees it when a later line
  // runs frames. Values past the range are clamped, so "3 0" acts as "1 0".
  std::string Stick(const Args& a) {
    float x, y;
    if (!Point(a, x, y)) return "expected two numbers";
    host_.SetStick(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
    return {};
  }
  // Serves drag as well, since moving a held finger is one more touch at a new place. On a screen
  // 1080 pixels high, y 0 becomes 1079 and y 1079 becomes 0.
  std::string Touch(const Args& a) {
    float x, y;
    if (!Point(a, x, y)) return "expected two numbers";
    // Scripts count y down from the top, as a person reads a screen; the engine counts it up.
    host_.Touch(x, static_cast<float>(Screen::height - 1) - y, true);
    return {};
  }
  std::string Key(const Args& a) {
    const std::optional<std::string> key = CanonicalKeyName(a[0]);
    if (!key) return "no such key: " + a[0];
    if (a[1] != "down" && a[1] != "up") return "expected down or up: " + a[1];
    host_.SetKey(*key, a[1] == "down");
    return {};
  }
  std::string Release(const Args&) {
    host_.Touch(0, 0, false);
    return {};
  }
  std::string Tap(const Args& a) {
    std::string why;
    return host_.Tap(a[0], why) ? std::string() : why;
  }
  std::string PrefGet(const Args& a) {
    const std::string& key = a[0];
    // The stored type picks the getter, and a key of no known type prints as (none).
    const std::string type = Prefs::Current().TypeOf(key);
    out_ << key << " = ";
    if (type == "int")
      out_ << Prefs::GetInt(key);
    else if (type == "float")
      out_ << Prefs::GetFloat(key);
    else if (type == "string")
      out_ << Prefs::GetString(key);
    else
      out_ << "(none)";
    out_ << "\n";
    return {};
  }
  std::string PrefSet(const Args& a) {
    const std::string& key = a[0];
    const std::string& type = a[1];
    // The rest of the line is taken as written, so a string keeps its inner and trailing spaces,
    // while a trailing space after an int or float makes the number refused.
    const std::string value = a.From(2);
    if (type == "int") {
      int v;
      if (!ParseNumber(value, v)) return "not an int: " + value;
      Prefs::SetInt(key, v);
    } else if (type == "float") {
      float v;
      if (!ParseNumber(value, v)) return "not a float: " + value;
      Prefs::SetFloat(key, v);
    } else if (type == "string") {
      Prefs::SetString(key, value);
    } else {
      return "the type is int, float or string, not " + type;
    }
    return {};
  }
  std::string PrefExpect(const Args& a) {
    const std::string& key = a[0];
    const std::string& op = a[1];
    if (!KnownOperator(op)) return "unknown operator " + op;
    // A key without a type gives Judge a reason in place of a value, so the expectation fails
    // under every operator, "!=" included.
    const std::string type = Prefs::Current().TypeOf(key);
    Json actual;
    if (type == "int")
      actual = Prefs::GetInt(key);
    else if (type == "float")
      actual = Prefs::GetFloat(key);
    else if (type == "string")
      actual = Prefs::GetString(key);
    Judge(actual, op, ValueFrom(a, 2), type.empty() ? "no saved value " + key : std::string());
    return {};
  }
  std::string Expect(const Args& a) {
    const std::string& path = a[0];
    const std::string& what = a[1];
    const std::string& op = a[2];
    if (!KnownOperator(op)) return "unknown operator " + op;
    if (what.find('.') == std::string::npos) return "expected COMPONENT.FIELD, got " + what;
    const Json expected = ValueFrom(a, 3);
    Json actual;
    // An absent object or field fails the expectation with exit code 1; the dump command treats an
    // absent object as a broken line instead.
    std::string missing;
    if (GameObject* obj = FindByPath(host_.world(), path))
      actual = FieldAt(DumpObject(*obj), path, what, missing);
    else
      missing = "no object at " + path;
    Judge(actual, op, expected, missing);
    return {};
  }
  std::string Dump(const Args& a) {
    GameObject* obj = FindByPath(host_.world(), a[0]);
    if (!obj) return "no object at " + a[0];
    out_ << Text(DumpObject(*obj), 2) << "\n";
    return {};
  }
  std::string Scene(const Args& a) {
    std::string why;
    return host_.LoadScene(a[0], why) ? std::string() : why;
  }
  std::string Screenshot(const Args& a) {
    std::string why;
    return host_.Screenshot(a[0], why) ? std::string() : why;
  }
  std::string AdOpen(const Args& a) {
    const std::string name = a[0];
    // The script goes on without waiting for the advert. The callback holds its own copy of the
    // name and only logs the result, so the outcome does not count as passed or failed.
    Distribution::Current().OpenAd(
        name, [name](AdResult r, const AdResultParams&) { Log::Info("script: advert " + name + ": " + AdResultName(r)); },
        nullptr);
    return {};
  }
  std::string AdClose(const Args& a) {
    Distribution::Current().CloseAd(a[0]);
    return {};
  }
  std::string AdPage(const Args& a) {
    DistributionSdk& sdk = Distribution::Current();
    if (a[0] == "privacy")
      sdk.OpenPrivacyPolicy();
    else if (a[0] == "agreement")
      sdk.OpenUserAgreement();
    else if (a[0] == "more")
      sdk.OpenMoreGames();
    else
      return "expected privacy, agreement or more, got " + a[0];
    return {};
  }
  // The reward popup as the distribution bridge opens it after a rewarded video.
  std::string Reward(const Args& a) {
    const std::string& kind = a[1];
    if (kind != "bonus" && kind != "plain") return "expected bonus or plain, got " + kind;
    RewardTips* tips = RewardTips::Ins.Get();
    if (!tips) return "no reward popup in this scene";
    tips->Show(kind == "bonus", a[0], a.size() > 2 ? a[2] : std::string());
    return {};
  }
  // A rewarded video asked for through the bridge, as a reward button asks: the
  // game runs until the bridge answers (at most kVideoWaitSeconds), then the
  // answer is judged like an expect.
  std::string Video(const Args& a) {
    const std::string& wanted = a[1];
    if (wanted != "rewarded" && wanted != "unrewarded") return "expected rewarded or unrewarded, got " + wanted;
    // Shared with both callbacks, because an answer may come after this method has stopped waiting
    // and must still have a string to write to.
    auto answer = std::make_shared<std::string>();
    SDKManager::ShowVideo(
        a[0], [answer] { *answer = "rewarded"; }, [answer] { *answer = "unrewarded"; }, nullptr, nullptr,
        a.size() > 2 ? a[2] : std::string());
    const double step = host_.frameStep();
    // 600 s at 1/30 s is at most 18000 frames.
    const std::int64_t most = step > 0 ? std::llround(kVideoWaitSeconds / step) : 0;
    // Frames run one at a time so that the wait ends with the frame that brings the answer; an
    // answer given during the call above runs none. A stop also ends the wait, and is then judged
    // as "no answer".
    for (std::int64_t i = 0; answer->empty() && i < most && !host_.Stopping(); ++i) host_.RunFrames(1);
    Judge(answer->empty() ? Json("no answer") : Json(*answer), "==", Json(wanted), "");
    return {};
  }
  static constexpr double kVideoWaitSeconds = 600;
  std::string Quit(const Args&) {
    // Only a mark: the loop in Run sees it before reading the next line, and the exit code stays
    // as it was.
    result_.quit = true;
    return {};
  }

 private:
  void Broken(const std::string& why) {
    out_ << fileName_ << ":" << number_ << ": " << why << "\n";
    result_.exitCode = 2;
  }
  void RunLine();

  static bool Point(const Args& a, float& x, float& y) { return ParseNumber(a[0], x) && ParseNumber(a[1], y); }

  // The value of a line's last words: JSON, or a bare word as a string.
  static Json ValueFrom(const Args& a, size_t i) {
    // Parsed without exceptions: 12 is a number, "12" in quotes is a string, and hello, which is
    // not JSON, becomes the string hello.
    const std::string text = a.From(i);
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? Json(text) : value;
  }

  // COMPONENT.FIELD of a dump, then optionally .x .y .z .w, an index or a key into the value.
  static Json FieldAt(const Json& dump, const std::string& path, const std::string& what, std::string& missing) {
    std::vector<std::string> parts;
    // Transform.position.y gives three parts. The bound includes the end of the text, so a
    // trailing dot yields an empty last part, which is then looked up like the others and not
    // silently dropped.
    for (size_t a = 0, b; a <= what.size(); a = b + 1) {
      b = what.find('.', a);
      if (b == std::string::npos) b = what.size();
      parts.push_back(what.substr(a, b - a));
    }
    if (!dump.contains(parts[0])) {
      missing = path + " has no " + parts[0];
      return {};
    }
    static const std::string axes = "xyzw";
    Json v = dump[parts[0]];
    for (size_t k = 1; k < parts.size(); ++k) {
      const std::string& p = parts[k];
      size_t index = std::string::npos;
      // The letter y stands for index 1. The index is used only on arrays, so an object with a key
      // named x is still found by that key, and npos fails the size test below.
      if (p.size() == 1 && axes.find(p) != std::string::npos) index = axes.find(p);
      else if (!ParseNumber(p, index)) index = std::string::npos;
      if (v.is_array() && index < v.size()) {
        // Copied before the assignment, since the element lives inside the value being replaced.
        v = Json(v[index]);
      } else if (v.is_object() && v.contains(p)) {
        v = Json(v[p]);
      } else {
        missing = parts[0] + " has no field " + what.substr(parts[0].size() + 1);
        return {};
      }
    }
    return v;
  }

  // One expectation: counted, or printed with the expected and the actual value (or why there is none).
  void Judge(const Json& actual, const std::string& op, const Json& expected, const std::string& missing) {
    std::string why;
    // With a reason in `missing` nothing is compared; the reason is printed where the actual value
    // would be.
    if (missing.empty() && Compare(actual, op, expected, why)) {
      ++result_.passed;
      return;
    }
    ++result_.failed;
    out_ << fileName_ << ":" << number_ << ": expect failed: " << line_ << "\n"
         << "  expected: " << op << " " << Text(expected) << "\n"
         << "  actual:   " << (missing.empty() ? Text(actual) : missing) << (why.empty() ? "" : " (" + why + ")")
         << "\n";
    // This ends the run after the current line, so the failed count never goes above 1.
    result_.exitCode = 1;
  }

  // Borrowed from the caller, like the host and the stream, so all three must outlive the script
  // object.
  const std::string& fileName_;
  ScriptHost& host_;
  std::ostream& out_;
  ScriptResult result_;
  // A member because the arguments of the running command refer to it and Judge prints it.
  std::string line_;
  int number_ = 0;
};

// A new command takes a method and a row here. Counts are checked before the method runs, so it
// may index up to its minimum freely but must test the size for an optional argument, as Reward
// does. The usage text appears in error messages.
const Command kCommands[] = {
    {"frames", "N", 1, 1, &Script::Frames},
    {"seconds", "S", 1, 1, &Script::Seconds},
    {"stick", "X Y", 2, 2, &Script::Stick},
    {"touch", "X Y", 2, 2, &Script::Touch},
    {"drag", "X Y", 2, 2, &Script::Touch},
    {"release", "", 0, 0, &Script::Release},
    {"tap", "PATH", 1, 1, &Script::Tap},
    {"key", "NAME down|up", 2, 2, &Script::Key},
    {"pref get", "KEY", 1, 1, &Script::PrefGet},
    {"pref set", "KEY int|float|string VALUE", 3, kAnyCount, &Script::PrefSet},
    {"pref expect", "KEY OP VALUE", 3, kAnyCount, &Script::PrefExpect},
    {"expect", "PATH COMPONENT.FIELD OP VALUE", 4, kAnyCount, &Script::Expect},
    {"dump", "PATH", 1, 1, &Script::Dump},
    {"scene", "NAME", 1, 1, &Script::Scene},
    {"screenshot", "FILE", 1, 1, &Script::Screenshot},
    {"reward", "PLACEMENT bonus|plain [EXTRA]", 2, 3, &Script::Reward},
    {"video", "PLACEMENT rewarded|unrewarded [EXTRA]", 2, 3, &Script::Video},
    {"quit", "", 0, 0, &Script::Quit},
    {"ad open", "NAME", 1, 1, &Script::AdOpen},
    {"ad close", "NAME", 1, 1, &Script::AdClose},
    {"ad page", "privacy|agreement|more", 1, 1, &Script::AdPage},
};

std::string Usage(const Command& c) { return std::string(c.name) + (c.usage.empty() ? "" : " ") + std::string(c.usage); }

// Frames reads "1 argument", quit "no arguments", and pref set, which has no upper count, "at
// least 3 arguments".
std::string CountWanted(const Command& c) {
  const size_t n = c.minArgs;
  std::string count = n == 0 ? "no" : std::to_string(n);
  if (c.maxArgs != n) count = "at least " + count;
  return count + (n == 1 ? " argument" : " arguments");
}

void Script::RunLine() {
  std::vector<Word> words = Split(line_);
  // Split yields no empty words, so the first character exists. A # starts a comment only at the
  // start of the first word; later it is ordinary text, as in Crate#2.number.
  if (words.empty() || words[0].text[0] == '#') return;
  const std::string& first = words[0].text;
  const Command* command = nullptr;
  size_t nameWords = 0;
  // Two-word names are matched on the words joined by one space, so extra spaces between them do
  // not matter. No one-word name equals the first word of a longer one, so at most one row fits.
  for (const Command& c : kCommands) {
    if (c.name == first) {
      command = &c;
      nameWords = 1;
    } else if (words.size() >= 2 && c.name == first + " " + words[1].text) {
      command = &c;
      nameWords = 2;
    }
  }
  if (!command) {
    // A first word that only starts commands ("pref"): name them all.
    std::string forms;
    for (const Command& c : kCommands)
      if (c.name.substr(0, c.name.find(' ')) == first && c.name != first)
        forms += (forms.empty() ? "\"" : ", \"") + Usage(c) + "\"";
    Broken(forms.empty() ? "unknown command \"" + first + "\"" : first + ": expected " + forms);
    return;
  }
  // Only the words after the name are passed on, but their positions still count from the start of
  // the whole line, which From relies on.
  Args args{line_, {words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end()}};
  const std::string name(command->name);
  if (args.size() < command->minArgs || args.size() > command->maxArgs) {
    Broken(name + ": expected " + CountWanted(*command) + ": " + Usage(*command));
    return;
  }
  // A failed expectation also returns an empty string here, because Judge has already printed and
  // counted it.
  const std::string why = (this->*command->run)(args);
  if (!why.empty()) Broken(name + ": " + why);
}

ScriptResult Script::Run(std::istream& in) {
  if (!in.good()) {
    out_ << fileName_ << ": cannot read the script\n";
    result_.exitCode = 2;
    return result_;
  }
  bool tooLong = false;
  // Reading comes last in the condition, so no line is taken from the script once the run has to
  // end.
  while (result_.exitCode == 0 && !result_.quit && !host_.Stopping() && ReadLine(in, line_, tooLong)) {
    // Counted before the line runs, so messages number lines from 1, with blank lines and comments
    // included.
    ++number_;
    if (!tooLong) {
      RunLine();
      continue;
    }
    std::string why = "the line is longer than ";
    why += std::to_string(kMaxLineLength);
    Broken(why + " characters");
  }
  // Reaching the end of a script is normal; only a real read error sets bad, and without this test
  // a script cut short would pass.
  if (result_.exitCode == 0 && !result_.quit && in.bad()) {
    out_ << fileName_ << ":" << number_ << ": cannot read the script past this line\n";
    result_.exitCode = 2;
  }
  // The totals are left out after a broken line or an unreadable script, where they would cover
  // only part of it.
  if (result_.exitCode != 2) out_ << result_.passed << " passed, " << result_.failed << " failed\n";
  return result_;
}

}  // namespace

// For Canvas/Panel/Button the root must be named Canvas, and its transform looks up Panel/Button.
// One leading slash is optional. When several roots share the name, the next one is tried if the
// first lacks the child; an empty path or no match gives null.
GameObject* FindByPath(World& world, const std::string& path) {
  if (path.empty()) return nullptr;
  std::string rest = path.front() == '/' ? path.substr(1) : path;
  size_t slash = rest.find('/');
  std::string head = rest.substr(0, slash);
  for (GameObject* r : world.AllRoots()) {
    if (r->name != head) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(rest.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

Json DumpObject(const GameObject& object) {
  Json out = Json::object();
  const Transform& t = object.transform();
  out["GameObject"] = {{"name", object.name},
                       {"tag", object.tag},
                       {"layer", object.layer},
                       {"activeSelf", object.activeSelf()},
                       {"activeInHierarchy", object.activeInHierarchy()},
                       {"childCount", t.childCount()}};
  out["Transform"] = {{"position", json_field::Codec<Vector3>::Write(t.position())},
                      {"localPosition", json_field::Codec<Vector3>::Write(t.localPosition())},
                      {"eulerAngles", json_field::Codec<Vector3>::Write(t.eulerAngles())},
                      {"localScale", json_field::Codec<Vector3>::Write(t.localScale())}};
  // Starts past the first component; the transform has its own entry above, with world values
  // beside the local ones.
  for (size_t i = 1; i < object.components().size(); ++i) {
    const Component& c = *object.components()[i];
    FieldWriter w;
    c.WriteFields(w);
    // Set after the component has written its fields, so it replaces a field of the same name.
    w.json()["enabled"] = c.enabled();
    std::string key = c.TypeName();
    // Two components of one type: the second is "Type#2".
    for (int n = 2; out.contains(key); ++n) key = std::string(c.TypeName()) + "#" + std::to_string(n);
    out[key] = w.json();
  }
  return out;
}


// The script object lives only for this call, so counts and exit code start fresh on each run.
ScriptResult RunScript(std::istream& script, const std::string& fileName, ScriptHost& host, std::ostream& out) {
  return Script(fileName, host, out).Run(script);
}

}  // namespace bistro::app
