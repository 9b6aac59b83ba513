#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// From the least to the most pressing: kDebug for the scripts' traces written every frame or on
// every contact, kInfo for what a player may want to read, kError for what went wrong.
enum class LogLevel { kDebug, kInfo, kError };

// `text` with control characters written as escapes ("\\n", "\\t", "\\r", "\\x1b"), for a
// path, key or argument quoted in a line: whatever its bytes, it cannot break the line or forge
// another.
std::string EscapeControlCharacters(std::string_view text);

// The host's text log. Lines are behaviour: the game's scripts write them word for word and
// tests read them back. Every line goes to every sink in the order it was written.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void Debug(std::string_view line) { Write(LogLevel::kDebug, line); }
  void Info(std::string_view line) { Write(LogLevel::kInfo, line); }
  void Error(std::string_view line) { Write(LogLevel::kError, line); }
  void Write(LogLevel level, std::string_view line);

  // Adds a sink that sees every later line; returns its id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int next_id_ = 1;
};

// Keeps every line written while it lives: the tests' window on the log.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // The texts of the lines of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  // How many lines of any level read exactly `text`.
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  Log& log_;
  int sink_id_;
  std::vector<Line> lines_;
};

}  // namespace host
