/*
 * Forwards each static call to the store Current() picks: the one last given to Use(), or else the
 * in-memory fallback. The pointer is the only state switched here, and changing it copies no
 * values between stores.
 */
#include "engine/store/prefs.h"

#include <atomic>
#include <memory>

namespace bistro {
namespace {

// Atomic so that Use() may run while other threads make calls; it does not wait for calls already
// using the old store.
std::atomic<PrefsStore*> g_current{nullptr};

// Never destroyed, so calls made while statics are torn down at exit still find it.
PrefsStore& Fallback() {
  static PrefsStore* const store = PrefsStore::OpenMemory().release();
  return *store;
}

}  // namespace

void Prefs::Use(PrefsStore* store) { g_current.store(store, std::memory_order_release); }

PrefsStore& Prefs::Current() {
  // Loaded once, so the null check and the dereference see the same pointer.
  PrefsStore* store = g_current.load(std::memory_order_acquire);
  return store != nullptr ? *store : Fallback();
}

int Prefs::GetInt(const std::string& key, int def) { return Current().GetInt(key, def); }
float Prefs::GetFloat(const std::string& key, float def) { return Current().GetFloat(key, def); }
std::string Prefs::GetString(const std::string& key, const std::string& def) {
  return Current().GetString(key, def);
}
void Prefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) {
  Current().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
// Within the retry interval after a failed write this returns false without trying, while Save()
// tries at once.
bool Prefs::Commit() { return Current().Commit(); }
bool Prefs::Save() { return Current().Save(); }

}  // namespace bistro
