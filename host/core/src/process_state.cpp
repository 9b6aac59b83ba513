#include "host/process_state.h"

#include <vector>

namespace host {
namespace {

std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

namespace detail {
void RegisterStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
}  // namespace detail

void ResetProcessState() {
  for (auto& reset : Resets()) reset();
}

}  // namespace host
