/*
 * Renders a camera off-screen at the end of a frame and hands the pixels to a background writer.
 * onStart sets the time step, claims a folder, allocates the picture and the writer, and starts
 * the routine last, because the routine uses all of them. The routine loops until the engine's
 * frame count reaches numFrames. Failures go through Stop, which logs and quits; the normal end
 * waits for the writer before quitting.
 */
#include "screenshots/beauty_shot_extra_fine.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/image/image_writer.h"
#include "host/render/renderer.h"
#include "screenshots/sequence_folder.h"

namespace {

// Puts a camera's layers and target back however the capture leaves, a throw included.
class CameraRestore {
 public:
  explicit CameraRestore(host::Camera& camera)
      : camera_(camera), layers_(camera.drawnLayers), target_(camera.target) {}
  ~CameraRestore() {
    camera_.target = std::move(target_);
    camera_.drawnLayers = layers_;
  }
  CameraRestore(const CameraRestore&) = delete;
  CameraRestore& operator=(const CameraRestore&) = delete;

 private:
  host::Camera& camera_;
  uint32_t layers_;
  // Shares ownership of the old target, so it stays alive while the camera points at another one.
  std::shared_ptr<host::RenderTarget> target_;
};

}  // namespace

void BeautyShotExtraFine::onStart() {
  // The rate is also the divisor of the once-a-second log line in the routine, so 0 must not get
  // that far.
  if (frameRate < 1) {
    Stop("frameRate must be at least 1, not " + std::to_string(frameRate));
    return;
  }
  host::Time& time = engine().time();
  time.captureFrameRate = frameRate;
  // The defaults give 10 * 60 = 600. This is an end mark on the engine's frame count, not a number
  // of pictures: skipped frames use it up too.
  numFrames = duration * static_cast<float>(frameRate);

  std::string base("BeautyShots/");
  base += engine().activeSceneName();
  SequenceFolder folder = ClaimSequenceFolder(base, kSequenceFolderLimit);
  if (!folder.error.empty()) {
    Stop(folder.error);
    return;
  }
  _folder = folder.path;
  // A failed write names the file absolute, wherever the game was started.
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(_folder, error);
  whole_folder_ = error ? _folder : whole.string();
  try {
    _result = host::RgbImage(TargetResolutionWidth, TargetResolutionHeight);
    writer_ = std::make_unique<host::ImageWriter>(writerOptions);
  } catch (const std::exception& e) {
    Stop(e.what());
    return;
  }
  StartRoutine(CaptureAtEndOfFrame());
}

std::string BeautyShotExtraFine::generateFilename() {
  return FrameFileName(engine().time().frameCount, frameOffset);
}

const host::RgbImage& BeautyShotExtraFine::captureCam(host::Camera& camera, int w, int h) {
  if (!target_ || target_->width() != w || target_->height() != h)
    target_ = std::make_shared<host::RenderTarget>(w, h);
  {
    // Scoped to the render alone, so the camera has its own target back before the pixels are
    // read.
    CameraRestore restore(camera);
    camera.drawnLayers = layerMask;
    camera.target = target_;
    camera.RenderNow();
  }
  engine().Get<host::Renderer>().ReadBack(*target_, _result);
  return _result;
}

host::Routine BeautyShotExtraFine::CaptureAtEndOfFrame() {
  host::Ref<host::Camera> camera{"capture camera"};
  camera = object().Get<host::Camera>();
  if (!camera) {
    Stop("no camera on '" + object().name() + "' to capture");
    co_return;
  }
  const host::Time& time = engine().time();
  while (static_cast<double>(time.frameCount) < numFrames) {
    co_await host::EndOfFrame{};
    if (framesToSkip > 0) {
      --framesToSkip;
      continue;
    }
    // The generated name starts with a slash, so plain joining gives a path ending in "/0/5.png".
    const std::string file = whole_folder_ + generateFilename();
    try {
      // The picture carries the resolution from frame to frame: after the swap below, _result is
      // the buffer requested with this same w and h.
      const int w = _result.width(), h = _result.height();
      captureCam(*camera, w, h);
      // The writer takes this frame's pixels; the next frame is read into a buffer it has
      // finished with, so the images in flight are a fixed set that keeps going round.
      host::RgbImage frame = writer_->NewImage(w, h);
      std::swap(frame, _result);
      writer_->Submit(file, std::move(frame));
    } catch (const std::exception& e) {
      Stop(e.what());
      co_return;
    }
    ++frames_captured_;
    // At 60 frames a second, frame 120 reports 2 seconds.
    if (time.frameCount % time.captureFrameRate == 0) {
      engine().log().Info(std::to_string(time.frameCount / time.captureFrameRate) +
                          " second rendered, " + std::to_string(time.frameCount) +
                          " total frames.");
    }
  }
  try {
    writer_->Finish();  // every file complete under its name before the application goes
  } catch (const std::exception& e) {
    Stop(e.what());
    co_return;
  }
  engine().Quit();
}

// Doesn't end its caller: the calls above are followed by return or co_return, so that no further
// frame is captured.
void BeautyShotExtraFine::Stop(const std::string& why) {
  failure_ = host::EscapeControlCharacters(why);
  engine().log().Error("beauty shots stopped: " + failure_);
  engine().Quit();
}
