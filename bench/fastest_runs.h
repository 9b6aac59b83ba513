#pragma once
// A console reporter that also keeps each benchmark's fastest processor time per iteration
// (microseconds) by its name and arguments ("BM_HostCars/50"), for the figures a benchmark
// program prints after its runs (with --benchmark_repetitions, the fastest repetition).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class FastestRuns : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double us = run.cpu_accumulated_time * 1e6 / static_cast<double>(run.iterations);
      auto [at, fresh] = fastest_.emplace(run.run_name.function_name + "/" + run.run_name.args, us);
      if (!fresh) at->second = std::min(at->second, us);
    }
  }

  // The fastest time of `name` ("BM_HostCars/50"), or nullptr where it did not run.
  const double* Of(const std::string& name) const {
    auto it = fastest_.find(name);
    return it != fastest_.end() ? &it->second : nullptr;
  }

 private:
  std::map<std::string, double> fastest_;
};

}  // namespace bench
