// Prefs: the static facade of the saved-state store, as game code calls it
// (Prefs::GetInt("volume", 80), Prefs::SetString(...)). Every call forwards to the current
// PrefsStore, set by the engine with Prefs::Use(); until one is set (or after Use(nullptr)),
// a built-in in-memory store made on first use takes the calls, so nothing crashes.
#pragma once

#include <string>

#include "engine/store/prefs_store.h"

namespace bistro {

class Prefs {
 public:
  // Does not take ownership: the owner calls Use(nullptr) before destroying the store.
  static void Use(PrefsStore* store);
  static PrefsStore& Current();

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Commit();  // the engine: at each frame's end, scene load, pause / focus loss, exit
  static bool Save();    // game code: commit now
};

}  // namespace bistro
