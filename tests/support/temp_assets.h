// A throw-away asset root for tests: write files, then load them by name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/asset_roots.h"

namespace bistro::testing {

class TempAssets {
 public:
  TempAssets() {
    dir_ = std::filesystem::temp_directory_path() /
           ("bistro-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    AssetRoots::ClearExtra();
    AssetRoots::AddExtra(dir_.string());
  }
  ~TempAssets() {
    AssetRoots::ClearExtra();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Writes `name`.json (e.g. "Stations/Cooker") with `text`.
  void Write(const std::string& name, const std::string& text) const {
    auto p = dir_ / (name + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

}  // namespace bistro::testing
