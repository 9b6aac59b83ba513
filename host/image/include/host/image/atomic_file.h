#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace host {

// Writes `bytes` to `path` so that `path` either keeps what it held before or holds all of
// `bytes`, never a part: the data goes to a hidden temporary file in the same folder
// (".<name>.<pid>-<n>.tmp", so globs like *.png never see it), which is then renamed over
// `path`. Missing parent folders are created. Not synced to disk: it survives a crash of the
// process, not a power cut. Throws ImageError naming the path (and the folder, if that is
// what failed); on failure the temporary file is removed.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace host
