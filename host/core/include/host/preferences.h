#pragma once

#include <map>
#include <string>

namespace host {

// The player's preferences: integers and floats by string key, kept between runs by the
// backend. A missing key reads as the given default (0 unless said otherwise).
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // Integer under `key`, or `fallback` when the key has never been written as an integer.
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  // Writes `value` under `key`. When this returns, a persistent backend has the value on disk
  // (or has reported on the error log why not and will retry with the next write).
  virtual void SetInt(const std::string& key, int value) = 0;

  // Float under `key`, or `fallback` when the key has never been written as a float.
  virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  // True when `key` holds a value of either kind.
  virtual bool HasKey(const std::string& key) const = 0;
};

// A store that forgets everything when it is destroyed: tests and throw-away runs.
class MemoryPreferences final : public PreferenceStore {
 public:
  int GetInt(const std::string& key, int fallback = 0) const override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) const override;

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
};

}  // namespace host
