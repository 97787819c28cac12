/*
 * Gives the fuzz targets their shared one-time engine setup and a per-process folder to write
 * input files into.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/engine_components.h"
#include "game/register.h"

namespace bistro::fuzz {

void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetQuiet(true);
  ComponentRegistry& r = ComponentRegistry::Global();
  RegisterEngineComponents(r);
  RegisterGameComponents(r);
  // A broken asset ends the program with exit 2; here it is an answer, not a finding.
  Resources::SetFatalHandler([](const std::string&) {});
}

const std::string& Scratch() {
  static const std::string dir = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    auto p = std::filesystem::temp_directory_path() / ("bistro-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  // The stream does not create missing folders, so they must exist before it opens.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the data is flushed before the
  // caller loads the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace bistro::fuzz
