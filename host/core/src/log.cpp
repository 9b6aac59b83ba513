/*
 * Passes log lines to registered sinks, and makes control characters visible as escapes.
 * LogCapture is a sink that stores lines from its construction until its destruction, for
 * filtering by level or counting by exact text.
 */
#include "host/log.h"

#include <algorithm>
#include <cstdio>

namespace host {

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8, pass through unchanged and do not count
    // as below 0x20.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      // Room for four characters and the terminating null: byte 0x1b becomes \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view line) {
  // A sink may add or remove sinks; walk a snapshot.
  auto sinks = sinks_;
  for (auto& entry : sinks) entry.sink(level, line);
}

int Log::AddSink(Sink sink) {
  sinks_.push_back({next_id_, std::move(sink)});
  return next_id_++;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

// The sink holds this and the destructor uses log_, so the log must outlive the capture.
LogCapture::LogCapture(Log& log) : log_(log) {
  sink_id_ = log_.AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { log_.RemoveSink(sink_id_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace host
