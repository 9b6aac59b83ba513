#pragma once

#include <iostream>
#include <string_view>

#include "host/log.h"

namespace app {

// The game's log on the console from level `from` up: errors on standard error, the rest on
// standard output.
inline void PrintLog(host::Log& log, host::LogLevel from = host::LogLevel::kInfo) {
  log.AddSink([from](host::LogLevel level, std::string_view line) {
    if (level < from) return;
    if (level == host::LogLevel::kError)
      std::cerr << "error: " << line << std::endl;
    else
      std::cout << line << std::endl;
  });
}

}  // namespace app
