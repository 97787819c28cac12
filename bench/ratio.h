// Side-by-side figures: run a pair of benchmarks in one process and print
// "ratio NAME X.XX" = ours / reference (real time per iteration).
//
//   BISTRO_RATIO("update_dispatch", "BM_UpdateDispatch", "BM_PlainVirtualLoop");
//   int main(...) { return bistro::bench::Main(argc, argv); }
#pragma once

#include <string>

namespace bistro::bench {

struct RatioPair {
  RatioPair(const char* name, const char* ours, const char* reference);
};
// Runs every benchmark, prints the usual table, then one ratio line per pair, then
// the figures reported below.
int Main(int argc, char** argv);

// Figures a benchmark works out itself within one run (e.g. a whole frame against the
// library time inside it), printed after the pairs as "ratio NAME X.XX" or "figure NAME X".
// A later report under the same name replaces an earlier one.
void ReportRatio(const std::string& name, double value);
void ReportFigure(const std::string& name, double value);

}  // namespace bistro::bench

#define BISTRO_RATIO_CAT2(a, b) a##b
#define BISTRO_RATIO_CAT(a, b) BISTRO_RATIO_CAT2(a, b)
#define BISTRO_RATIO(name, ours, reference) \
  static ::bistro::bench::RatioPair BISTRO_RATIO_CAT(ratio_pair_, __LINE__)(name, ours, reference)
