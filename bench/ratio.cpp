#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace bistro::bench {
namespace {

struct Pair {
  std::string name, ours, reference;
};
std::vector<Pair>& Pairs() {
  static std::vector<Pair> p;
  return p;
}

// Keeps the console table and remembers each run's time per iteration.
class Recorder : public benchmark::ConsoleReporter {
 public:
  Recorder() : ConsoleReporter(OO_None) {}  // plain text: the figures are read by scripts and people
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> perIteration;
};

}  // namespace

RatioPair::RatioPair(const char* name, const char* ours, const char* reference) {
  Pairs().push_back({name, ours, reference});
}

int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  for (const Pair& p : Pairs()) {
    auto a = recorder.perIteration.find(p.ours);
    auto b = recorder.perIteration.find(p.reference);
    if (a == recorder.perIteration.end() || b == recorder.perIteration.end() || b->second <= 0) continue;
    std::printf("ratio %s %.2f\n", p.name.c_str(), a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bistro::bench
