#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gl_interface.h"
#include "host/render/render_backend.h"

namespace host {

struct InterfaceDrawList;

// The GL half of the renderer, shared by both surfaces: it expects a current ES 3.0 context.
// Every picture is drawn into a framebuffer of its own (multisampled when anti-aliasing is on)
// and resolved for read-back. So is the screen off-screen, or in a window with anti-aliasing
// (resolved and copied to the window at the end of the frame); a window without it draws
// straight into its own surface, as a copy of the whole screen costs a software renderer
// some 2 to 6 ms a 720p frame.
class GlDrawer {
 public:
  // Compiles the shaders; returns false and sets `error` when the context cannot run them.
  bool Init(std::string& error);
  ~GlDrawer();

  // `window`: the screen is the bound default framebuffer, of the screen's size.
  void BeginFrame(const QualitySettings& quality, int screen_width, int screen_height,
                  bool window = false);
  void Draw(const RenderView& view);
  RgbImage ReadBack(const RenderTarget* target);
  // The same into `into`, reusing its buffer (and a read buffer kept for the purpose) when the
  // size matches, so a sequence of frames allocates nothing.
  void ReadBack(const RenderTarget* target, RgbImage& into);
  int Samples(const RenderTarget* target);
  // Draws the interface's triangles over the screen (gl_interface.cpp).
  void DrawInterface(const InterfaceDrawList& list);
  // Copies the resolved screen into the bound default framebuffer (the window), unless the
  // frame was drawn there already.
  void PresentScreen(int width, int height);
  // Frees the buffers of meshes, pictures and targets nobody holds any more.
  void Sweep();

 private:
  struct Surface {
    std::weak_ptr<RenderTarget> owner;
    int width = 0, height = 0, samples = 1;
    int requested = 0;  // samples asked for; the driver may make more
    bool depth = true;
    bool window = false;  // the window's own framebuffer (0), drawn into directly
    GLuint fbo = 0, colour = 0, depthBuffer = 0;  // resolved (or only) buffers
    GLuint msFbo = 0, msColour = 0, msDepth = 0;  // multisampled, when samples > 1
    bool unresolved = false;
    bool drawn = false;
  };
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const RgbImage> owner;
    GLuint texture = 0;
    float anisotropy = 0;
  };

  Surface& SurfaceFor(const std::shared_ptr<RenderTarget>* target);
  void Build(Surface& s, int width, int height, int samples, bool depth, bool window = false);
  void Free(Surface& s);
  void Resolve(Surface& s);
  void ReadInto(const RenderTarget* target, RgbImage& into, std::vector<uint8_t>& rgba);
  GpuMesh& MeshFor(const MeshPtr& mesh);
  GLuint TextureFor(const std::shared_ptr<const RgbImage>& picture);
  void DrawSky(const RenderView& view);
  // The sun's depths of the view's shadow casters into the shadow picture.
  void DrawShadows(const RenderView& view);
  int ClampSamples(int samples) const;

  // What a material and its view ask of the scene's shader. Each combination is a program of
  // its own: a software renderer runs both sides of a branch, so one program for all would
  // look up a picture for every pixel of an untextured face, and the shadow picture for every
  // unlit one.
  enum ShaderFeature : unsigned {
    kLitShader = 1,
    kTexturedShader = 2,
    kShadowedShader = 4,
    kWavesShader = 8,
  };
  // Above the features: how many lamps light the view (0 to 4). Each count is a program of its
  // own, whose loop over the lamps has a fixed length: a loop that may stop early (over none,
  // even) costs a software renderer's vertex stage a third of its time.
  static constexpr unsigned kLampsShift = 4;
  static constexpr int kMostLamps = 4;
  struct Uniforms {
    GLint viewProj, model, normal, colour, picture, eye, sunDir, sunColour, ambientSky,
        ambientEquator, ambientGround, reflection, skyHorizon, fog, fogColour, fogRange, pointPos,
        pointColour, shadowViewProj, shadowMap, waves, time, shadowOffset;
  };
  struct SceneProgram {
    GLuint id = 0;
    Uniforms u{};
    long view = 0;  // the view whose uniforms it holds (views_ at the time)
  };
  // The program of `features`, linked on first use; nullptr, with `error`, where it does not link.
  SceneProgram* ProgramFor(unsigned features, std::string& error);
  void SetViewUniforms(SceneProgram& program, const RenderView& view, bool shadowed);
  static unsigned Lamps(const RenderView& view) {
    return static_cast<unsigned>(std::min<size_t>(view.pointLights.size(), kMostLamps));
  }

  std::array<SceneProgram, (kMostLamps + 1) << kLampsShift> programs_;
  long views_ = 0;  // views drawn so far
  GLuint sky_program_ = 0, sky_vao_ = 0;
  GLuint shadow_program_ = 0, shadow_fbo_ = 0, shadow_map_ = 0;
  // A 1 x 1 depth picture on the shadow unit of draws without shadows: WebGL refuses a draw
  // whose shadow sampler finds no depth picture, even one the shader does not read.
  GLuint no_shadow_ = 0;
  GLuint NoShadow();
  GLint shadow_view_proj_ = -1, shadow_model_ = -1;
  GLint sky_top_ = -1, sky_horizon_ = -1, sky_right_ = -1, sky_up_ = -1, sky_forward_ = -1;
  int max_samples_ = 1;
  // A software rasterizer (llvmpipe, SwiftShader) starts drawing only what has been flushed to
  // its threads, so a frame handed over whole is first prepared and then drawn, one after the
  // other. Flushed every so many triangles, its threads draw the first parts while the rest is
  // still being prepared. 0 on a GPU, where a flush in the middle of a pass can cost a tiler a
  // store and a reload of its tiles.
  bool software_rasterizer_ = false;
  long triangles_per_flush_ = 0;  // for the view being drawn
  long triangles_unflushed_ = 0;
  void Drawn(int triangles);
  float max_anisotropy_ = 0;  // 0: the driver has no anisotropic filtering
  float anisotropy_ = 0;      // what the quality settings ask for now
  int quality_samples_ = 1;
  Surface screen_;
  std::vector<uint8_t> read_rgba_;  // ReadBack into an image: GL's RGBA rows
  std::unordered_map<uint64_t, Surface> targets_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const RgbImage*, GpuTexture> textures_;
  // The interface's program, buffers and atlas, made at its first draw.
  std::unique_ptr<GlInterface> interface_;
  bool screen_drawn_this_frame_ = false;  // a camera cleared the screen in this frame
};

}  // namespace host
