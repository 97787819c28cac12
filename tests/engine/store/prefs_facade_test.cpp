// Prefs: the static facade forwards to the store set with Use(), or to a built-in memory store.
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::TempDir;

// Puts the facade back on its built-in store whatever a test does.
struct FacadeReset {
  ~FacadeReset() { Prefs::Use(nullptr); }
};

TEST(Prefs, WorksWithoutAStoreBeingSet) {
  FacadeReset reset;
  Prefs::Use(nullptr);
  Prefs::SetInt("volume", 70);
  Prefs::SetFloat("gamma", 2.2f);
  Prefs::SetString("name", "Ada");
  EXPECT_EQ(Prefs::GetInt("volume"), 70);
  EXPECT_EQ(Prefs::GetFloat("gamma"), 2.2f);
  EXPECT_EQ(Prefs::GetString("name"), "Ada");
  EXPECT_EQ(Prefs::GetInt("name", -1), -1);
  EXPECT_TRUE(Prefs::HasKey("volume"));
  EXPECT_TRUE(Prefs::Commit());
  EXPECT_TRUE(Prefs::Save());
  Prefs::DeleteKey("volume");
  EXPECT_FALSE(Prefs::HasKey("volume"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("name"));
  EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
}

TEST(Prefs, ForwardsToTheStoreInUse) {
  FacadeReset reset;
  TempDir dir;
  const std::string path = DefaultPrefsPath(dir.path());
  {
    auto store = PrefsStore::OpenFile(path);
    Prefs::Use(store.get());
    EXPECT_EQ(&Prefs::Current(), store.get());
    Prefs::SetInt("level", 3);
    Prefs::SetString("when", "638412345678901234");
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_TRUE(Prefs::Commit());
    Prefs::SetInt("uncommitted", 1);
    Prefs::Use(nullptr);
    EXPECT_NE(&Prefs::Current(), store.get());
    EXPECT_FALSE(Prefs::HasKey("level"));  // the built-in store is another one
  }
  auto store = PrefsStore::OpenFile(path);
  Prefs::Use(store.get());
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_EQ(Prefs::GetString("when"), "638412345678901234");
  EXPECT_FALSE(Prefs::HasKey("uncommitted"));
  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::Save());
  Prefs::Use(nullptr);
  EXPECT_EQ(PrefsStore::OpenFile(path)->KeyCount(), 0u);
}

}  // namespace
}  // namespace bistro
