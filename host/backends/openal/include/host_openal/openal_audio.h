#pragma once

#include <filesystem>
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

// Sound mixed by OpenAL Soft into a wave file (16-bit stereo, 44 100 Hz) instead of a device:
// each frame renders exactly the game's unscaled time that passed since the last (its loopback
// device), so a run of fixed frame times writes a wave of the run's length, and the window
// game one of real time. A master limiter keeps every sample under full scale. The file is a
// complete wave after every frame. Returns nullptr and sets `error` to one line naming the
// path when it cannot be written. A write that fails later (a full disk) stops the recording
// with one error line on `log`.
std::unique_ptr<AudioBackend> MakeOpenAlWaveBackend(const std::filesystem::path& file,
                                                    std::string& error, Log* log = nullptr);

// Puts the engine's audio into the wave file `file`. Where it cannot be written it writes one
// error line ("sound output: cannot write '…': …") and returns false; the audio stays as it was.
bool UseOpenAlWaveFile(Engine& engine, const std::filesystem::path& file);

}  // namespace host
