#pragma once

#include <iostream>
#include <string_view>

#include "host/log.h"

namespace app {

// The game's log on the console: information on standard output, errors on standard error.
inline void PrintLog(host::Log& log) {
  log.AddSink([](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::kError)
      std::cerr << "error: " << line << std::endl;
    else
      std::cout << line << std::endl;
  });
}

}  // namespace app
