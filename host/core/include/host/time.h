#pragma once

namespace host {

// The host's clocks. Frame time = unscaled frame time x time scale.
struct Time {
  // Scaled seconds of this frame; 0 while the time scale is 0.
  float frameTime = 0;
  // Real seconds of this frame (exactly 1 / captureFrameRate while capturing).
  float unscaledFrameTime = 0;
  // 1 is normal speed, 0 stands game time still (frames still run).
  float timeScale = 1;
  // Seconds of scaled time per physics step, usually 0.02.
  float physicsStep = 0.02f;
  // Physics catches up at most this much scaled time per frame, so a long frame does not
  // snowball into ever longer frames.
  float maxPhysicsCatchUp = 1.0f / 3.0f;
  // Frames run so far; 1 during the first frame.
  long frameCount = 0;
  // Above 0: every frame advances exactly 1 / captureFrameRate seconds (image sequences).
  int captureFrameRate = 0;
  // Frames per second the real loop aims for; -1 runs as fast as the display allows.
  int targetFrameRate = -1;
  // Scaled and unscaled seconds since the host started.
  double time = 0;
  double unscaledTime = 0;
};

}  // namespace host
