#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/engine.h"
#include "host/image/image_writer.h"
#include "host/image/rgb_image.h"
#include "host/layers.h"
#include "host/render/camera.h"
#include "host/render/render_target.h"
#include "host/routine.h"

// Records a fixed-length image sequence of its camera at a resolution of its own: from its
// start, game time runs at exactly 1 / frameRate a frame, and every frame after framesToSkip is
// drawn off-screen, written as "BeautyShots/{scene}/{i}/{frame}.png" in a folder no earlier
// sequence uses, and the application quits after the last one.
//
// Frames are encoded and written by the image writer's worker threads while the game goes on
// to the next frame; the writer's queue is bounded, so a long sequence holds a fixed number of
// frames in memory. Every file appears under its final name only when it is complete, and all
// are written before the application is asked to quit. A folder that cannot be made or a frame
// that cannot be written stops the capture with one error line and quits.
class BeautyShotExtraFine : public host::Behaviour {
 public:
  std::string _folder;
  host::RgbImage _result;
  uint32_t layerMask = host::kAllLayers;
  int frameRate = 60;
  float duration = 10;
  int frameOffset = 0;
  int framesToSkip = 0;
  float numFrames = 0;
  int TargetResolutionWidth = 3840;
  int TargetResolutionHeight = 2400;
  // How frames are encoded and written: worker threads (0: as many as keep up with the
  // drawing, at most 8), queue.
  host::ImageWriterOptions writerOptions;

  void onStart() override;

  // "/{frame count + frameOffset}.png".
  std::string generateFilename();
  // Draws `camera` once into a w x h off-screen target, with its layers set to layerMask, and
  // reads the picture into _result, which it returns. The camera keeps its own layers and
  // target.
  const host::RgbImage& captureCam(host::Camera& camera, int w, int h);
  // Once per frame after the frame has been drawn: captures and writes, then quits at the end.
  host::Routine CaptureAtEndOfFrame();

  // Why the capture stopped early (the text of its error line); empty while all goes well.
  const std::string& failure() const { return failure_; }
  // Frames handed to the writer so far.
  long framesCaptured() const { return frames_captured_; }
  // The writer's workers so far (0 before the capture starts).
  int writerWorkers() const { return writer_ ? writer_->workers() : 0; }

 private:
  void Stop(const std::string& why);

  std::unique_ptr<host::ImageWriter> writer_;
  // Taken once and kept while its size fits: a 4K target is too dear to make every frame.
  std::shared_ptr<host::RenderTarget> target_;
  std::string whole_folder_;  // _folder, absolute
  std::string failure_;
  long frames_captured_ = 0;
};
