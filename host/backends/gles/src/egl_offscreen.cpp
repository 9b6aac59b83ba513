/*
 * Opens an OpenGL ES 3.0 context that needs no window. Open tries the display sources in turn
 * until one gives a display, then initialises it, picks a configuration, creates the context and
 * makes it current, stopping at the first step that fails. Whatever was made by then stays in the
 * members, where the destructor finds and releases it. MakeCurrent binds the same context again
 * after another has been current.
 */
#include "egl_offscreen.h"

#include <EGL/eglext.h>

#include <cstring>

namespace host {
namespace {

const char* EglErrorName(EGLint e) {
  switch (e) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
      return "EGL_BAD_SURFACE";
    default:
      return "an unknown EGL error";
  }
}

// Call it straight after the failing step: eglGetError reports the last EGL call on this thread
// and resets the error.
std::string Failed(const char* step) {
  return std::string(step) + " failed (" + EglErrorName(eglGetError()) + ")";
}

// Matches whole names in a space-separated list: a name that is only the beginning of a longer one
// is passed over and the search goes on. A null list, which EGL returns where it has no client
// extensions to query, holds nothing.
bool Has(const char* list, const char* name) {
  if (list == nullptr) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

bool EglOffscreen::Open(std::string& error) {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // A non-null address does not prove that EGL supports the function, so the extension strings are
  // checked as well.
  auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  bool pbuffer = false;
  // The surfaceless platform has no native display: a null one.
  if (get_platform_display && Has(client, "EGL_MESA_platform_surfaceless"))
    display_ = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
  if (display_ == EGL_NO_DISPLAY && get_platform_display &&
      Has(client, "EGL_EXT_platform_device")) {
    auto query_devices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT device;
    EGLint count = 0;
    if (query_devices && query_devices(1, &device, &count) && count > 0)
      display_ = get_platform_display(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
  }
  if (display_ == EGL_NO_DISPLAY) {
    display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    // The default display may lack contexts without a surface, so this path takes a pbuffer from
    // the start.
    pbuffer = true;
  }
  if (display_ == EGL_NO_DISPLAY) {
    error = "no EGL display: neither the surfaceless platform, a device nor a default display" +
            std::string(" (") + EglErrorName(eglGetError()) + ")";
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display_, &major, &minor)) {
    error = Failed("eglInitialize");
    // Cleared so that the destructor leaves a display that was not initialised alone.
    display_ = EGL_NO_DISPLAY;
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = Failed("eglBindAPI(OpenGL ES)");
    return false;
  }
  const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
  if (!Has(extensions, "EGL_KHR_surfaceless_context")) pbuffer = true;
  // A surface type of 0 asks for no kind of surface; left out, EGL would default to wanting window
  // support.
  EGLint config_attribs[] = {EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_SURFACE_TYPE,
                             pbuffer ? EGL_PBUFFER_BIT : 0,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
  EGLConfig config;
  EGLint configs = 0;
  // Finding no match is not an EGL error, so the count is checked besides the return value.
  if (!eglChooseConfig(display_, config_attribs, &config, 1, &configs) || configs == 0) {
    error =
        "no EGL configuration for OpenGL ES 3 (" + std::string(EglErrorName(eglGetError())) + ")";
    return false;
  }
  EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
  if (context_ == EGL_NO_CONTEXT) {
    error = Failed("eglCreateContext(OpenGL ES 3.0)");
    return false;
  }
  if (pbuffer) {
    // One pixel is enough: the surface is only there for eglMakeCurrent to bind.
    EGLint surface_attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surface_attribs);
    if (surface_ == EGL_NO_SURFACE) {
      error = Failed("eglCreatePbufferSurface");
      return false;
    }
  }
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
    error = Failed("eglMakeCurrent");
    return false;
  }
  return true;
}

void EglOffscreen::MakeCurrent() { eglMakeCurrent(display_, surface_, surface_, context_); }

EglOffscreen::~EglOffscreen() {
  if (display_ == EGL_NO_DISPLAY) return;
  // Unbound first, because EGL puts off destroying a context or surface while it is current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  // The display is left initialised: EGL keeps one per platform for the whole process anyway
  // (the next renderer gets it back), and terminating it would unload the driver each time.
  eglReleaseThread();
}

}  // namespace host
