#include "app/script_driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/field_json.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace bistro::app {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ParseInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// The rest of the line after the first `n` words, as written (values may hold spaces).
std::string Rest(const std::string& line, size_t n) {
  std::istringstream in(line);
  std::string w;
  for (size_t i = 0; i < n && in >> w; ++i) {
  }
  std::string rest;
  std::getline(in, rest);
  size_t a = rest.find_first_not_of(" \t");
  return a == std::string::npos ? std::string() : rest.substr(a);
}

// Compares a field value with the script's value. Numbers compare as numbers
// (== with a small tolerance); anything else as JSON equality.
bool Compare(const Json& actual, const std::string& op, const Json& expected, std::string& why) {
  if (actual.is_number() && expected.is_number()) {
    double a = actual.get<double>(), e = expected.get<double>();
    const double tol = 1e-4 * std::max(1.0, std::abs(e));
    if (op == "==") return std::abs(a - e) <= tol;
    if (op == "!=") return std::abs(a - e) > tol;
    if (op == "<") return a < e;
    if (op == "<=") return a <= e + tol;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e - tol;
  }
  if (op == "==" || op == "!=") {
    bool same = actual == expected;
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

bool KnownOperator(const std::string& op) {
  static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

}  // namespace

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
  for (size_t i = 1; i < object.components().size(); ++i) {
    const Component& c = *object.components()[i];
    FieldWriter w;
    c.WriteFields(w);
    w.json()["enabled"] = c.enabled();
    std::string key = c.TypeName();
    // Two components of one type: the second is "Type#2".
    for (int n = 2; out.contains(key); ++n) key = std::string(c.TypeName()) + "#" + std::to_string(n);
    out[key] = w.json();
  }
  return out;
}

ScriptResult RunScript(std::istream& script, const std::string& fileName, ScriptHost& host, std::ostream& out) {
  ScriptResult result;
  std::string line;
  int number = 0;
  auto broken = [&](const std::string& why) {
    out << fileName << ":" << number << ": " << why << "\n";
    result.exitCode = 2;
  };
  // One expectation: counted, or printed with the expected and the actual value (or why there is none).
  auto judge = [&](const Json& actual, const std::string& op, const Json& expected, const std::string& missing) {
    std::string why;
    if (missing.empty() && Compare(actual, op, expected, why)) {
      ++result.passed;
      return;
    }
    ++result.failed;
    out << fileName << ":" << number << ": expect failed: " << line << "\n"
        << "  expected: " << op << " " << expected.dump() << "\n"
        << "  actual:   " << (missing.empty() ? actual.dump() : missing) << (why.empty() ? "" : " (" + why + ")")
        << "\n";
    result.exitCode = 1;
  };
  // The value of a script line's last words: JSON, or a bare word as a string.
  auto valueAt = [&](size_t words) {
    std::string text = Rest(line, words);
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() ? Json(text) : value;
  };
  while (result.exitCode == 0 && !result.quit && std::getline(script, line)) {
    ++number;
    std::vector<std::string> w = Split(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    auto argc = [&](size_t n) {
      if (w.size() == n + 1) return true;
      broken(cmd + ": expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
      return false;
    };
    if (cmd == "frames") {
      int n;
      if (!argc(1)) break;
      if (!ParseInt(w[1], n) || n < 0) return broken("frames: not a frame count: " + w[1]), result;
      host.RunFrames(n);
    } else if (cmd == "seconds") {
      float s;
      if (!argc(1)) break;
      if (!ParseFloat(w[1], s) || s < 0) return broken("seconds: not a duration: " + w[1]), result;
      host.RunFrames(static_cast<int>(std::lround(s / host.frameStep())));
    } else if (cmd == "stick" || cmd == "touch" || cmd == "drag") {
      float x, y;
      if (!argc(2)) break;
      if (!ParseFloat(w[1], x) || !ParseFloat(w[2], y)) return broken(cmd + ": expected two numbers"), result;
      if (cmd == "stick")
        host.SetStick(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
      else
        host.Touch(x, y, true);
    } else if (cmd == "release") {
      if (!argc(0)) break;
      host.Touch(0, 0, false);
    } else if (cmd == "tap") {
      if (!argc(1)) break;
      std::string why;
      if (!host.Tap(w[1], why)) return broken("tap: " + why), result;
    } else if (cmd == "pref") {
      if (w.size() >= 3 && w[1] == "get" && w.size() == 3) {
        const std::string& key = w[2];
        const std::string type = Prefs::Current().TypeOf(key);
        if (type == "int")
          out << key << " = " << Prefs::GetInt(key) << "\n";
        else if (type == "float")
          out << key << " = " << Prefs::GetFloat(key) << "\n";
        else if (type == "string")
          out << key << " = " << Prefs::GetString(key) << "\n";
        else
          out << key << " = (none)\n";
      } else if (w.size() >= 5 && w[1] == "expect") {
        const std::string& key = w[2];
        const std::string& op = w[3];
        if (!KnownOperator(op)) return broken("pref expect: unknown operator " + op), result;
        const std::string type = Prefs::Current().TypeOf(key);
        Json actual;
        if (type == "int")
          actual = Prefs::GetInt(key);
        else if (type == "float")
          actual = Prefs::GetFloat(key);
        else if (type == "string")
          actual = Prefs::GetString(key);
        judge(actual, op, valueAt(4), type.empty() ? "no saved value " + key : std::string());
      } else if (w.size() >= 5 && w[1] == "set") {
        const std::string& key = w[2];
        const std::string& type = w[3];
        std::string value = Rest(line, 4);
        if (type == "int") {
          int v;
          if (!ParseInt(value, v)) return broken("pref set: not an int: " + value), result;
          Prefs::SetInt(key, v);
        } else if (type == "float") {
          float v;
          if (!ParseFloat(value, v)) return broken("pref set: not a float: " + value), result;
          Prefs::SetFloat(key, v);
        } else if (type == "string") {
          Prefs::SetString(key, value);
        } else {
          return broken("pref set: the type is int, float or string, not " + type), result;
        }
      } else {
        return broken("pref: expected \"pref get KEY\", \"pref set KEY int|float|string VALUE\" or "
                      "\"pref expect KEY OP VALUE\""),
               result;
      }
    } else if (cmd == "expect") {
      if (w.size() < 5) return broken("expect: expected PATH COMPONENT.FIELD OP VALUE"), result;
      const std::string& path = w[1];
      const std::string& what = w[2];
      const std::string& op = w[3];
      if (!KnownOperator(op)) return broken("expect: unknown operator " + op), result;
      size_t dot = what.find('.');
      if (dot == std::string::npos) return broken("expect: expected COMPONENT.FIELD, got " + what), result;
      Json expected = valueAt(4);
      GameObject* obj = FindByPath(host.world(), path);
      Json actual;
      std::string missing;
      if (!obj) {
        missing = "no object at " + path;
      } else {
        Json dump = DumpObject(*obj);
        // COMPONENT.FIELD, then optionally .x .y .z .w, an index or a key into the value.
        std::vector<std::string> parts;
        for (size_t a = 0, b; a <= what.size(); a = b + 1) {
          b = what.find('.', a);
          if (b == std::string::npos) b = what.size();
          parts.push_back(what.substr(a, b - a));
        }
        if (!dump.contains(parts[0])) {
          missing = path + " has no " + parts[0];
        } else {
          Json v = dump[parts[0]];
          for (size_t k = 1; k < parts.size() && missing.empty(); ++k) {
            const std::string& p = parts[k];
            static const std::string axes = "xyzw";
            int index = -1;
            if (p.size() == 1 && axes.find(p) != std::string::npos) index = static_cast<int>(axes.find(p));
            else if (!p.empty() && std::all_of(p.begin(), p.end(), ::isdigit)) index = std::stoi(p);
            if (v.is_array() && index >= 0 && index < static_cast<int>(v.size()))
              v = Json(v[index]);
            else if (v.is_object() && v.contains(p))
              v = Json(v[p]);
            else
              missing = parts[0] + " has no field " + what.substr(parts[0].size() + 1);
          }
          actual = v;
        }
      }
      judge(actual, op, expected, missing);
    } else if (cmd == "dump") {
      if (!argc(1)) break;
      GameObject* obj = FindByPath(host.world(), w[1]);
      if (!obj) return broken("dump: no object at " + w[1]), result;
      out << DumpObject(*obj).dump(2) << "\n";
    } else if (cmd == "scene") {
      if (!argc(1)) break;
      std::string why;
      if (!host.LoadScene(w[1], why)) return broken("scene: " + why), result;
    } else if (cmd == "screenshot") {
      if (!argc(1)) break;
      std::string why;
      if (!host.Screenshot(w[1], why)) return broken("screenshot: " + why), result;
    } else if (cmd == "quit") {
      result.quit = true;
    } else {
      broken("unknown command \"" + cmd + "\"");
    }
  }
  if (result.exitCode != 2) out << result.passed << " passed, " << result.failed << " failed\n";
  return result;
}

}  // namespace bistro::app
