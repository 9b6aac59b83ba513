#pragma once

#include <cstdint>
#include <string>

#include "host/engine.h"
#include "host/image/rgb_image.h"
#include "host/layers.h"
#include "screenshots/sequence_folder.h"

// The settings of a beauty shot with a supersampling choice, kept on a camera for the scenes
// that carry it. It captures nothing: BeautyShotExtraFine does the recording.
class BeautyShot : public host::Behaviour {
 public:
  // A supersampling factor for screenshots.
  enum class Supersample { None = 1, Two = 2, Four = 4, Eight = 8, Sixteen = 16, Wtf = 32 };

  std::string _folder;
  host::RgbImage _result;
  uint32_t layerMask = host::kAllLayers;
  int frameRate = 60;
  float duration = 10;
  int frameOffset = 0;
  float numFrames = 0;
  bool captureUsingScreenshot = false;
  Supersample supersampleScreenshot = Supersample::None;

  // "/{frame count + frameOffset}.png".
  std::string generateFilename() { return FrameFileName(engine().time().frameCount, frameOffset); }
};
