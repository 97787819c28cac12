/*
 * Checks ReadStreamingAsset, which returns a text file from the asset folders or nothing, with an
 * optional reason. One test reads the shipped configuration, the other puts a temporary folder in
 * front and tries good and refused paths against it.
 */
#include "platform/streaming_assets.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "temp_assets.h"

namespace bistro {
namespace {

TEST(StreamingAssetsTest, TheShippedConfigTellsTheLoadingScreenToLoadTheMainScene) {
  std::optional<std::string> text = ReadStreamingAsset("/config.txt");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("mainscene"), std::string::npos);
  EXPECT_EQ(text->find("splash"), std::string::npos) << "the desktop shows no splash logo";
}

TEST(StreamingAssetsTest, ReadsInsideTheAssetFoldersOnlyAndSaysWhyNot) {
  testing::TempAssets assets;
  std::ofstream(std::filesystem::path(assets.dir()) / "note.txt") << "extra root first";
  std::filesystem::create_directories(std::filesystem::path(assets.dir()) / "folder");
  std::filesystem::create_directories(std::filesystem::path(assets.dir()) / "prefabs");
  std::ofstream(std::filesystem::path(assets.dir()) / "prefabs" / "Cooker.txt") << "a template folder's file";
  // One byte over the limit, the smallest size that must be refused.
  std::ofstream(std::filesystem::path(assets.dir()) / "big.txt") << std::string(kMaxStreamingAssetBytes + 1, 'x');
  struct Case {
    const char* path;
    const char* text;  // nullptr: refused
    const char* why;   // part of the reason
  };
  // The leading slash is optional. "/legal/../../CMakeLists.txt" goes down one folder and up two,
  // so it ends outside, and "//etc/passwd" is still an absolute path once its first slash is taken
  // off. Leaving the folders and not being found give different reasons.
  const Case cases[] = {
      {"/note.txt", "extra root first", ""},
      {"note.txt", "extra root first", ""},
      {"/../CMakeLists.txt", nullptr, "not a path inside"},
      {"/legal/../../CMakeLists.txt", nullptr, "not a path inside"},
      {"//etc/passwd", nullptr, "not a path inside"},
      {"/folder", nullptr, "not in the asset folders"},
      {"/missing.txt", nullptr, "not in the asset folders"},
      {"/Cooker.txt", nullptr, "not in the asset folders"},  // templates are no text files of the root
      {"/big.txt", nullptr, "larger than"},
      {"", nullptr, "not a path inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    std::optional<std::string> text = ReadStreamingAsset(c.path, &why);
    if (c.text) {
      // Stops here on a refusal, because the next line reads the text.
      ASSERT_TRUE(text) << why;
      EXPECT_EQ(*text, c.text);
    } else {
      EXPECT_FALSE(text);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace bistro
