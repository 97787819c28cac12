/*
 * Static RatioPair objects queue benchmark names before main starts. Main then runs the benchmarks
 * through a reporter that stores their times, looks up both names of each pair and prints the
 * quotient. Values that benchmark bodies report while running gather in a second list, printed
 * last.
 */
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
// Built on first use, so RatioPair constructors in other source files can run during static
// initialisation in whatever order.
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
    for (const Run& r : runs) {
      // Keyed by the bare function name, without suffixes such as repeats:5; runs that share a
      // function overwrite each other and the last stays.
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
      // With --benchmark_repetitions the median of the repetitions stands for the benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        median[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
  }
  // Returns -1 for a name with no stored time. Times are in each benchmark's own unit, so a pair
  // must share one: 2 ms against 1000 us would give 0.00, not 2.
  double Time(const std::string& name) const {
    if (auto m = median.find(name); m != median.end()) return m->second;
    auto i = perIteration.find(name);
    return i == perIteration.end() ? -1 : i->second;
  }
  std::map<std::string, double> perIteration, median;
};

struct Reported {
  std::vector<std::pair<std::string, double>> ratios, figures;
  // Overwrites in place, so a name keeps its first position: a=2, b=3, a=4 prints a 4, then b 3.
  static void Put(std::vector<std::pair<std::string, double>>& to, const std::string& name, double value) {
    for (auto& [n, v] : to)
      if (n == name) {
        v = value;
        return;
      }
    to.emplace_back(name, value);
  }
};
Reported& Reports() {
  static Reported r;
  return r;
}

}  // namespace

void ReportRatio(const std::string& name, double value) { Reported::Put(Reports().ratios, name, value); }
void ReportFigure(const std::string& name, double value) { Reported::Put(Reports().figures, name, value); }

RatioPair::RatioPair(const char* name, const char* ours, const char* reference) {
  Pairs().push_back({name, ours, reference});
}

int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  for (const Pair& p : Pairs()) {
    const double a = recorder.Time(p.ours), b = recorder.Time(p.reference);
    // A pair with a benchmark that did not run, for instance filtered out, prints no line; a zero
    // reference is never divided by.
    if (a < 0 || b <= 0) continue;
    std::printf("ratio %s %.2f\n", p.name.c_str(), a / b);
  }
  for (const auto& [name, value] : Reports().ratios) std::printf("ratio %s %.2f\n", name.c_str(), value);
  for (const auto& [name, value] : Reports().figures) std::printf("figure %s %.1f\n", name.c_str(), value);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bistro::bench
