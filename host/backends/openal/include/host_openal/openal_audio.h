#pragma once

#include <memory>
#include <string>

#include "host/audio.h"
#include "host/engine.h"

namespace host {

// Sound through OpenAL Soft on the system's default output device (ALSOFT_CONF can point it at
// its file-writing "wave" output instead). Returns nullptr and sets `error` to one line naming
// what failed.
std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string& error);

// Puts the engine's audio on OpenAL. Where no device opens it writes one error line, keeps the
// silent backend so the game goes on, and returns false.
bool UseOpenAl(Engine& engine);

}  // namespace host
