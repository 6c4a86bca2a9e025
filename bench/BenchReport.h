#pragma once

// What the benchmarks share: sensible defaults for a noisy shared machine, and the
// figures they print at the end, as ratios of times measured in the same run.
//
// The defaults, unless given on the command line: every benchmark repeated 5 times in
// random order (--benchmark_enable_random_interleaving), so that a busy moment of the
// machine falls on all of them alike, and the medians reported. Ratios are printed for
// CPU time (the steadier figure when other programs share the processor) and for real
// time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace inkfly::bench {

// argv with the defaults added for any of them the command line does not set.
inline std::vector<char*> withDefaults(int argc, char** argv) {
  static const char* const kDefaults[] = {
      "--benchmark_repetitions=5",
      "--benchmark_enable_random_interleaving=true",
      "--benchmark_report_aggregates_only=true",
  };
  std::vector<char*> args(argv, argv + argc);
  for (const char* flag : kDefaults) {
    const std::size_t nameLength = std::strchr(flag, '=') - flag;
    bool given = false;
    for (int n = 1; n < argc; ++n) given |= std::strncmp(argv[n], flag, nameLength) == 0;
    if (!given) args.push_back(const_cast<char*>(flag));
  }
  return args;
}

// Keeps each benchmark's real and CPU time per iteration (the medians when repeated,
// else the one measurement) and its counters, by name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && !(run.run_type == Run::RT_Iteration && medians_.count(name) == 0)) continue;
      if (median) medians_[name] = true;
      real[name] = run.GetAdjustedRealTime();
      cpu[name] = run.GetAdjustedCPUTime();
      for (const auto& [counter, value] : run.counters) counters[name][counter] = value;
    }
  }

  bool has(const std::string& name) const { return cpu.count(name) != 0; }

  std::map<std::string, double> real;  // in each benchmark's time unit
  std::map<std::string, double> cpu;
  std::map<std::string, std::map<std::string, double>> counters;

 private:
  std::map<std::string, bool> medians_;
};

// One line: name, then time / reference time (and its inverse, the speed-up) in CPU
// time and in real time.
inline void printRatio(const RecordingReporter& r, const std::string& name,
                       const std::string& reference) {
  if (!r.has(name) || !r.has(reference) || r.cpu.at(reference) <= 0) return;
  const double cpu = r.cpu.at(name) / r.cpu.at(reference);
  const double real = r.real.at(name) / r.real.at(reference);
  std::printf("  %-28s %8.4f (%6.1fx)  %8.4f (%6.1fx)\n", name.c_str(), cpu, 1 / cpu, real,
              1 / real);
}

inline void printRatioHeading(const std::string& reference) {
  std::printf("\nAs a fraction of %s (speed-up), CPU time, then real time:\n", reference.c_str());
}

}  // namespace inkfly::bench
