// Reading a shipped level file with the nesting bound against the library's own parser.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/json_parse.h"
#include "ratio.h"

namespace bistro {
namespace {

// The file is read once, on the first call, and later calls return the same string. A file that
// cannot be opened leaves the text empty.
const std::string& LevelText() {
  static const std::string text = [] {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../assets/Levels/Level3.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

void BM_ParseBounded(benchmark::State& state) {
  for (auto _ : state) {
    JsonParse p = ParseJson(LevelText());
    benchmark::DoNotOptimize(p.value);
  }
}
BENCHMARK(BM_ParseBounded)->Unit(benchmark::kMicrosecond);

void BM_ParseLibrary(benchmark::State& state) {
  for (auto _ : state) {
    // No callback, and false turns exceptions off: malformed text yields a discarded value instead
    // of a throw.
    Json j = Json::parse(LevelText(), nullptr, false);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ParseLibrary)->Unit(benchmark::kMicrosecond);
// Bounded time over library time: 2 would mean the bounded parser takes twice as long.
BISTRO_RATIO("json_parse_bounded", "BM_ParseBounded", "BM_ParseLibrary");

}  // namespace
}  // namespace bistro
