/*
 * Two render backends share one drawer type, one on an off-screen EGL context and one on an SDL
 * window. Opening creates the context first and the drawer second, and teardown runs the other way
 * round. In a frame, BeginFrame settles the screen size before the drawer reads it, the draws are
 * passed on to the drawer, and EndFrame presents where there is a window and sweeps buffers at
 * intervals. The Use functions hand a backend to the engine's renderer only once it has opened
 * completely.
 */
#include "host_gles/gles_backend.h"

#include "egl_offscreen.h"
#include "gl_drawer.h"
#include "host/render/renderer.h"
#include "sdl_window.h"

namespace host {
namespace {

// Frames between sweeps of buffers nobody holds any more.
constexpr int kSweepEvery = 120;

class OffscreenBackend : public RenderBackend {
 public:
  // If the context fails, drawer_ stays null. The destructor still runs then, and resetting a null
  // pointer does nothing.
  bool Open(std::string& error) {
    if (!egl_.Open(error)) return false;
    drawer_ = std::make_unique<GlDrawer>();
    return drawer_->Init(error);
  }
  ~OffscreenBackend() override {
    egl_.MakeCurrent();
    drawer_.reset();  // its buffers go while the context is still there
  }
  const char* name() const override { return "gles offscreen"; }
  void BeginFrame(const QualitySettings& quality, Screen& screen) override {
    // With no window system to refuse or adjust it, a requested size becomes the current one at
    // once.
    if (auto r = screen.TakeRequest()) screen.SetCurrent(r->width, r->height, r->fullScreen);
    // Keeps the list at exactly one mode, the current size, and rewrites it only on a change:
    // going from 1280x720 to 1920x1080 leaves just 1920x1080 at 60.
    if (screen.resolutions().size() != 1 || screen.resolutions()[0].width != screen.width() ||
        screen.resolutions()[0].height != screen.height())
      screen.SetResolutions({{screen.width(), screen.height(), 60}});
    drawer_->BeginFrame(quality, screen.width(), screen.height());
  }
  void Draw(const RenderView& view) override { drawer_->Draw(view); }
  bool DrawsInterface() const override { return true; }
  void DrawInterface(const InterfaceDrawList& list) override { drawer_->DrawInterface(list); }
  void EndFrame() override {
    // The count rises before the test, so the first sweep ends frame 120, the next frame 240.
    if (++frames_ % kSweepEvery == 0) drawer_->Sweep();
  }
  RgbImage ReadBack(const RenderTarget* target) override { return drawer_->ReadBack(target); }
  void ReadBackInto(const RenderTarget* target, RgbImage& into) override {
    drawer_->ReadBack(target, into);
  }
  int Samples(const RenderTarget* target) override { return drawer_->Samples(target); }
  void Finish() override { glFinish(); }

 private:
  EglOffscreen egl_;
  std::unique_ptr<GlDrawer> drawer_;
  long frames_ = 0;
};

class WindowBackend : public RenderBackend {
 public:
  bool Open(const Screen& screen, const char* title, std::string& error) {
    if (!window_.Open(screen, title, error)) return false;
    drawer_ = std::make_unique<GlDrawer>();
    return drawer_->Init(error);
  }
  // window_ deletes the context in its own destructor, which runs after this body, so the drawer
  // has to go here first.
  ~WindowBackend() override { drawer_.reset(); }
  const char* name() const override { return "gles window"; }
  void BeginFrame(const QualitySettings& quality, Screen& screen) override {
    // Must come before the drawer's BeginFrame: it writes the drawable size into the screen, which
    // the next line reads.
    window_.Update(screen, quality.vSyncCount());
    drawer_->BeginFrame(quality, screen.width(), screen.height(), true);
  }
  void Draw(const RenderView& view) override { drawer_->Draw(view); }
  bool DrawsInterface() const override { return true; }
  void DrawInterface(const InterfaceDrawList& list) override { drawer_->DrawInterface(list); }
  void EndFrame() override {
    drawer_->PresentScreen(window_.drawableWidth(), window_.drawableHeight());
    window_.Swap();
    if (++frames_ % kSweepEvery == 0) drawer_->Sweep();
  }
  RgbImage ReadBack(const RenderTarget* target) override { return drawer_->ReadBack(target); }
  void ReadBackInto(const RenderTarget* target, RgbImage& into) override {
    drawer_->ReadBack(target, into);
  }
  int Samples(const RenderTarget* target) override { return drawer_->Samples(target); }
  void Finish() override { glFinish(); }

 private:
  SdlWindow window_;
  std::unique_ptr<GlDrawer> drawer_;
  long frames_ = 0;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeGlesOffscreenBackend(std::string& error) {
  auto backend = std::make_unique<OffscreenBackend>();
  // Returning here destroys the partly opened backend; the reason survives in error.
  if (!backend->Open(error)) return nullptr;
  return backend;
}

std::unique_ptr<RenderBackend> MakeGlesWindowBackend(const Screen& screen, const char* title,
                                                     std::string& error) {
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Open(screen, title, error)) return nullptr;
  return backend;
}

bool UseGlesOffscreen(Engine& engine) {
  std::string error;
  auto backend = MakeGlesOffscreenBackend(error);
  if (!backend) {
    engine.log().Error("render: no OpenGL ES off-screen context: " + error +
                       "; drawing nothing (none backend)");
    return false;
  }
  engine.Get<Renderer>().SetBackend(std::move(backend));
  return true;
}

bool UseGlesWindow(Engine& engine, const char* title) {
  std::string error;
  Renderer& renderer = engine.Get<Renderer>();
  // The window takes its size and full-screen state from renderer.screen, so these must be set
  // before this call.
  auto backend = MakeGlesWindowBackend(renderer.screen, title, error);
  if (!backend) {
    engine.log().Error("render: no OpenGL ES window: " + error +
                       "; drawing nothing (none backend)");
    return false;
  }
  renderer.SetBackend(std::move(backend));
  return true;
}

}  // namespace host
