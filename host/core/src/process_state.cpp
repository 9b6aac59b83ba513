/*
 * Lets static variables register themselves for a reset or for a snapshot of their raw bytes. A
 * snapshot is these bytes joined in order of registration, with no names or sizes, so it fits only
 * a program that registers the same values in the same order.
 */
#include "host/process_state.h"

#include <cstring>
#include <vector>

namespace host {
namespace {

// A static inside the function exists by the first call, even when that comes from another file's
// static initialiser.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

struct Plain {
  void* value;
  std::size_t size;
};
std::vector<Plain>& Plains() {
  static std::vector<Plain> plains;
  return plains;
}

}  // namespace

namespace detail {
void RegisterStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
void RegisterStaticBytes(void* value, std::size_t size) { Plains().push_back({value, size}); }
}  // namespace detail

std::string SnapshotProcessState() {
  std::string bytes;
  for (const Plain& p : Plains()) bytes.append(static_cast<const char*>(p.value), p.size);
  return bytes;
}

bool RestoreProcessState(std::string_view bytes) {
  std::size_t total = 0;
  for (const Plain& p : Plains()) total += p.size;
  // Checked before anything is copied: a wrong size leaves all values as they were.
  if (bytes.size() != total) return false;
  for (const Plain& p : Plains()) {
    std::memcpy(p.value, bytes.data(), p.size);
    bytes.remove_prefix(p.size);
  }
  return true;
}

void ResetProcessState() {
  for (auto& reset : Resets()) reset();
}

}  // namespace host
