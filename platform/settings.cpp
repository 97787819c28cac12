/*
 * Turns the settings file into one SettingsData shared by the whole program. Load picks the path,
 * LoadFile reads the text, Parse checks it key by key, and Use copies the result over the settings
 * in use. Parsing starts from the defaults and overwrites a field only with a value that passes
 * its check, so a bad file or key still leaves usable settings. Problems are collected as warnings
 * in the returned SettingsLoad and logged as well.
 */
#include "platform/settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace bistro {
namespace {

// A local static is built on first call, so the defaults are there even for code that asks before
// Load or Use.
SettingsData& InUse() {
  static SettingsData data;
  return data;
}

std::string Quote(const std::string& key) { return "\"" + key + "\""; }

// Number text without a trailing ".0" for whole numbers (45 -> "45", 4.5 -> "4.5").
std::string NumberText(const Json& j) {
  // Fractional numbers go through a default stream, which drops trailing zeros and keeps six
  // significant digits: 45.0 gives "45", 0.1234567 gives "0.123457".
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  std::ostringstream s;
  s << j.get<double>();
  return s.str();
}

// Checks one JSON value at a time and writes `out` only on success; otherwise `out` keeps what it
// held and a warning names the key. It holds a reference to the load, which must outlive it.
class Reader {
 public:
  Reader(SettingsLoad& load, std::string where) : load_(load), where_(std::move(where)) {}

  void Warn(const std::string& text) {
    std::string line = where_ + ": " + text;
    // Logged before the move below empties the line.
    Log::Warn(line);
    load_.warnings.push_back(std::move(line));
  }

  void String(const std::string& key, const Json& j, std::string& out) {
    if (j.is_string())
      out = j.get<std::string>();
    else
      Warn(Quote(key) + " must be a string; keeping " + Quote(out));
  }
  void Bool(const std::string& key, const Json& j, bool& out) {
    if (j.is_boolean())
      out = j.get<bool>();
    else
      Warn(Quote(key) + " must be true or false; keeping " + (out ? "true" : "false"));
  }
  // A finite number in [lo, hi].
  void Number(const std::string& key, const Json& j, double& out, double lo, double hi, const std::string& range) {
    if (j.is_number()) {
      double v = j.get<double>();
      // Both bounds are allowed: for adFillRate 0 and 1 pass, while 1.5 keeps the earlier value.
      // `range` is only the wording of the warning and has to agree with `lo` and `hi`.
      if (std::isfinite(v) && v >= lo && v <= hi) {
        out = v;
        return;
      }
    }
    std::ostringstream keep;
    keep << out;
    Warn(Quote(key) + " must be " + range + "; keeping " + keep.str());
  }
  void RemoteValues(const Json& j, std::map<std::string, std::string>& out) {
    if (!j.is_object()) return Warn(Quote("remoteValues") + " must be an object of texts; ignored");
    for (auto& [name, value] : j.items()) {
      // Entries are judged one by one, so {"jg": 45, "x": true} stores "45" under jg and warns
      // about x alone.
      if (value.is_string())
        out[name] = value.get<std::string>();
      else if (value.is_number())
        out[name] = NumberText(value);
      else
        Warn(Quote("remoteValues." + name) + " must be a text or a number; ignored");
    }
  }
  void RemoteRecords(const Json& j, std::map<std::string, Json>& out) {
    if (!j.is_object()) return Warn(Quote("remoteRecords") + " must be an object of records; ignored");
    for (auto& [name, value] : j.items()) {
      if (value.is_object())
        out[name] = value;
      else
        Warn(Quote("remoteRecords." + name) + " must be an object; ignored");
    }
  }

 private:
  SettingsLoad& load_;
  std::string where_;
};

}  // namespace

std::string Settings::DefaultPath() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as unset. With neither variable the name is relative
  // to the working directory.
  if (xdg && *xdg) return (fs::path(xdg) / "bistro" / "bistro.json").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".config" / "bistro" / "bistro.json").string();
  return "bistro.json";
}

SettingsLoad Settings::Parse(const std::string& text, const std::string& where) {
  SettingsLoad load;
  // Set at once, so the early returns below also report a file that was found but had bad content.
  load.fileFound = true;
  Reader r(load, where);
  JsonParse parsed = ParseJson(text, /*ignoreComments=*/true);
  if (!parsed.syntaxError.empty()) {
    r.Warn("not valid JSON; using the default settings");
    return load;
  }
  Json& root = parsed.value;
  if (!root.is_object()) {
    r.Warn("must hold one JSON object; using the default settings");
    return load;
  }
  // A value nested too deeply is dropped whole: the key it sits under (each
  // remote value or record on its own), with a warning; the rest applies.
  for (const JsonTooDeep& deep : parsed.tooDeep) {
    const std::vector<std::string>& k = deep.keys;
    // Erasing by key needs an object, hence the last test. For keys remoteValues, jg, ... only jg
    // goes and its siblings stay; for a deep value under "cohort" the whole key goes and the
    // default applies. This runs before the handlers, so they don't see the dropped values.
    const bool perEntry = k.size() > 1 && (k[0] == "remoteRecords" || k[0] == "remoteValues") && root[k[0]].is_object();
    if (perEntry)
      root[k[0]].erase(k[1]);
    else
      root.erase(k[0]);
    r.Warn(Quote(perEntry ? k[0] + "." + k[1] : k[0]) + " is " + JsonTooDeepText() + "; ignored");
  }
  SettingsData& d = load.data;
  using Handler = std::function<void(const std::string&, const Json&)>;
  // One handler per known key, each writing straight into `load.data` through `d`. A new setting
  // needs an entry here, or its key is reported as unknown.
  const std::map<std::string, Handler> keys = {
      {"channel", [&](auto& k, auto& j) { r.String(k, j, d.channel); }},
      {"packageMode", [&](auto& k, auto& j) { r.String(k, j, d.packageMode); }},
      {"feedback", [&](auto& k, auto& j) { r.String(k, j, d.feedback); }},
      {"testMode", [&](auto& k, auto& j) { r.Bool(k, j, d.testMode); }},
      {"cohort", [&](auto& k, auto& j) { r.String(k, j, d.cohort); }},
      {"remoteConfigInUse", [&](auto& k, auto& j) { r.Bool(k, j, d.remoteConfigInUse); }},
      {"sdkInitDelay", [&](auto& k, auto& j) { r.Number(k, j, d.sdkInitDelay, 0, 60, "seconds from 0 to 60"); }},
      {"remoteValues", [&](auto&, auto& j) { r.RemoteValues(j, d.remoteValues); }},
      {"remoteRecords", [&](auto&, auto& j) { r.RemoteRecords(j, d.remoteRecords); }},
      {"adFillRate", [&](auto& k, auto& j) { r.Number(k, j, d.adFillRate, 0, 1, "a number from 0 to 1"); }},
      {"rewardedVideoSeconds",
       [&](auto& k, auto& j) { r.Number(k, j, d.rewardedVideoSeconds, 0, 600, "seconds from 0 to 600"); }},
      {"interstitialSeconds",
       [&](auto& k, auto& j) { r.Number(k, j, d.interstitialSeconds, 0, 600, "seconds from 0 to 600"); }},
      {"rewardedWatchToEnd", [&](auto& k, auto& j) { r.Bool(k, j, d.rewardedWatchToEnd); }},
      {"moreGames", [&](auto& k, auto& j) { r.Bool(k, j, d.moreGames); }},
  };
  // Walks the keys the file has, not the known ones, so an absent key keeps its default without a
  // warning.
  for (auto& [key, value] : root.items()) {
    auto it = keys.find(key);
    if (it == keys.end())
      r.Warn("unknown key " + Quote(key) + " ignored");
    else
      it->second(key, value);
  }
  return load;
}

SettingsLoad Settings::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return SettingsLoad{};  // no file: the defaults, quietly
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Reading through rdbuf() reports a failed copy on `text`, not on `in`, so a directory that
  // opens as a stream has to be caught separately.
  if (!in || std::filesystem::is_directory(path, ec)) {
    SettingsLoad load;
    load.fileFound = true;
    load.warnings.push_back(path + ": cannot be read; using the default settings");
    Log::Warn(load.warnings.back());
    return load;
  }
  return Parse(text.str(), path);
}

const SettingsData& Settings::Current() { return InUse(); }

// Overwrites the one shared object, so a reference obtained earlier from Current() shows the new
// values.
void Settings::Use(const SettingsData& data) { InUse() = data; }

SettingsLoad Settings::Load(const std::string& path) {
  SettingsLoad load = LoadFile(path.empty() ? DefaultPath() : path);
  // Applied even when the load gave warnings: an unreadable file puts the defaults in use, not the
  // settings from before.
  Use(load.data);
  return load;
}

}  // namespace bistro
