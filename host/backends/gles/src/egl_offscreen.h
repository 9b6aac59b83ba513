#pragma once

#include <EGL/egl.h>

#include <string>

namespace host {

// An OpenGL ES 3.0 context on EGL without any window: Mesa's surfaceless platform, else the
// first EGL device, else the default display with a 1 x 1 pbuffer.
class EglOffscreen {
 public:
  // Makes the context current; returns false and sets `error` to one line naming the failed step.
  bool Open(std::string& error);
  ~EglOffscreen();
  void MakeCurrent();

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace host
