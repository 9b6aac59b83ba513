#pragma once

#include <string>

// Where an image sequence goes, or why it has nowhere to go.
struct SequenceFolder {
  std::string path;   // "BeautyShots/{scene}/{i}"; empty when `error` is set
  std::string error;  // one line naming the path that failed, absolute
};

// Claims the first free sequence folder `base`/i, trying i = 0, 1, ... up to limit - 1. Each try
// creates the folder and fails if it is there already (a folder or anything else), so two
// captures started together never share one; a folder that exists is never written into.
// Creates `base` (and its parents) first. Relative paths are taken from the working folder.
SequenceFolder ClaimSequenceFolder(const std::string& base, int limit);

// Sequence folders a scene can hold: indices 0 to 639999.
inline constexpr int kSequenceFolderLimit = 640000;

// "/{frame}.png" for the host's frame count plus an offset, e.g. "/1005.png".
std::string FrameFileName(long frame_count, int frame_offset);
