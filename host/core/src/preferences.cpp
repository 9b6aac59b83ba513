/*
 * Keeps integer and float settings in two maps by key, where a key lives in one map at a time, so
 * the last setter decides its type.
 */
#include "host/preferences.h"

namespace host {

// A key last stored as a float counts as missing here and gives the fallback.
int MemoryPreferences::GetInt(const std::string& key, int fallback) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int value) {
  floats_.erase(key);
  ints_[key] = value;
}

float MemoryPreferences::GetFloat(const std::string& key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

void MemoryPreferences::SetFloat(const std::string& key, float value) {
  ints_.erase(key);
  floats_[key] = value;
}

bool MemoryPreferences::HasKey(const std::string& key) const {
  return ints_.count(key) > 0 || floats_.count(key) > 0;
}

}  // namespace host
