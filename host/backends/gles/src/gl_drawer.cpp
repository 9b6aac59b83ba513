/*
 * Draws the engine's views with OpenGL ES 3.0 into framebuffers of its own, or straight into the
 * window's. BeginFrame settles the frame's sample count and screen surface; Draw then picks its
 * surface, fills the shadow picture if the view wants one, and walks the items in the order given,
 * changing program and material only where they differ. Meshes, pictures and targets get their GL
 * objects on first use, cached with a weak owner, and Sweep frees those whose owner is gone.
 * Reading back and presenting resolve the samples first. The drawer's context has to be current
 * throughout.
 */
#include "gl_drawer.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Lighting and fog are worked out per vertex, and with them the material's colour: the meshes
// are flat-shaded with a normal per face, so a face looks the same as lit per pixel, and a
// software renderer spends its time on a fragment shader of a few additions. LIT, WAVES,
// TEXTURED and SHADOWED pick the parts a material needs, LAMPS how many lamps the view has
// (see ProgramFor).
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColour;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform float uReflection;
uniform vec3 uSkyHorizon;
uniform int uFog;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform vec4 uPointPos[4];
uniform vec3 uPointColour[4];
uniform mat4 uShadowViewProj;
uniform float uShadowOffset;
uniform float uWaves;
uniform float uTime;
// What the fragment adds up: the light that no shadow takes away (and the alpha), the sun's
// (with SHADOWED), both of which a picture tints, and what it does not tint (the sheen and the
// fog), which without a picture is in the first already. A software renderer works out every
// one of them for every pixel, so there are no more than a material needs.
out vec4 vShade;
#ifdef SHADOWED
out vec3 vSunShade;
out highp vec3 vShadow;
#endif
#ifdef TEXTURED
out vec3 vUntinted;
out vec2 vUv;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormal * aNormal);
#ifdef WAVES
  // Two swells crossing: the height and its slope, which tilts the normal.
  float a = world.x * 0.11 + uTime * 1.1, b = world.z * 0.083 - uTime * 0.9;
  world.y += uWaves * (sin(a) + sin(b)) * 0.5;
  n = normalize(vec3(-uWaves * 0.055 * cos(a) * 6.0, 1.0, -uWaves * 0.0415 * cos(b) * 6.0));
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
  vec3 light = vec3(1.0), sun = vec3(0.0), sheen = vec3(0.0);
  // Looked up a little off the surface along its normal, so that a face lit at a slant does not
  // shadow itself in stripes.
#ifdef SHADOWED
  vec4 shadow = uShadowViewProj * vec4(world.xyz + n * uShadowOffset, 1.0);
  vShadow = shadow.xyz * 0.5 + 0.5;
#endif
#ifdef LIT
  {
    // From the horizon's colour towards the sky's above and the ground's below; a flat ambient
    // light gives all three the same colour.
    light = mix(uAmbientEquator, n.y >= 0.0 ? uAmbientSky : uAmbientGround, abs(n.y));
    sun = uSunColour * max(dot(n, -uSunDir), 0.0);
#ifdef LAMPS
    for (int i = 0; i < LAMPS; ++i) {
      vec3 d = uPointPos[i].xyz - world.xyz;
      float fade = clamp(1.0 - length(d) / uPointPos[i].w, 0.0, 1.0);
      light += uPointColour[i] * fade * fade * max(dot(n, normalize(d)), 0.0);
    }
#endif
    vec3 v = normalize(uEye - world.xyz);
    float facing = 1.0 - max(dot(n, v), 0.0);
    facing *= facing;
    float grazing = facing * facing;
#ifdef WAVES
    // Water mirrors the sky and glints where it faces the sun off the eye.
    sheen = uReflection * (0.04 + 0.25 * grazing) * uSkyHorizon;
    sun += uSunColour * 0.6 * pow(max(dot(reflect(-v, n), -uSunDir), 0.0), 24.0);
#else
    sheen = uReflection * 0.12 * grazing * uSkyHorizon;
#endif
  }
#endif
  float fog = 0.0;
  if (uFog == 1)
    fog = clamp((length(world.xyz - uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001),
                0.0, 1.0);
  vec4 base = aColour * uColour;
  float clear = 1.0 - fog;
  vec3 shade = base.rgb * light * clear;
  vec3 sun_shade = base.rgb * sun * clear;
  vec3 untinted = sheen * clear + uFogColour * fog;
#ifdef SHADOWED
  vSunShade = sun_shade;
#else
  shade += sun_shade;  // nothing takes the sun away
#endif
#ifdef TEXTURED
  vUntinted = untinted;
#else
  shade += untinted;
#endif
  vShade = vec4(shade, base.a);
  gl_Position = uViewProj * world;
}
)";

// The sun's part of the light is taken away where the shadow picture has something nearer the
// sun; the hardware compares and filters (four texels) in one lookup.
const char* kFragment = R"(
precision mediump float;
precision mediump sampler2DShadow;
in vec4 vShade;
#ifdef SHADOWED
in vec3 vSunShade;
in highp vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#ifdef TEXTURED
in vec3 vUntinted;
in vec2 vUv;
uniform sampler2D uPicture;
#endif
out vec4 fragColour;
void main() {
  vec3 shade = vShade.rgb;
  float alpha = vShade.a;
#ifdef SHADOWED
  float sun = 1.0;
  if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
    sun = texture(uShadowMap, vShadow);
  shade += vSunShade * sun;
#endif
#ifdef TEXTURED
  vec4 picture = texture(uPicture, vUv);
  shade = shade * picture.rgb + vUntinted;
  alpha *= picture.a;
#endif
  fragColour = vec4(shade, alpha);
}
)";

// Depth only, from the sun.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour: the depth comes from rasterising alone, but an ES program still needs a
// fragment shader to link.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle over the whole picture at the far plane; the fragment finds its view direction
// from the camera's axes, so the horizon sits where the camera's pitch puts it.
const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// uRight and uUp arrive already scaled by the tangents of the half view angles, so the corners of
// the picture get the right directions. The power makes the colour leave the horizon quickly: at
// d.y = 0.25 the mix is already about 0.47 of the way to the top colour. Below the horizon the
// darker shade is reached in full at d.y = -0.25.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec4 fragColour;
void main() {
  vec3 d = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
  float t = pow(clamp(d.y, 0.0, 1.0), 0.55);
  vec3 below = uHorizon * 0.92;
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, below, clamp(-d.y * 4.0, 0.0, 1.0));
  fragColour = vec4(c, 1.0);
}
)";

// Returns 0 and sets the error to the driver's log, cut to what fits the buffer; the failed shader
// is deleted here, so the caller has nothing to release.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("the shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both shaders are deleted right after linking whatever the outcome: GL only marks an attached
// shader for deletion and drops it together with the program.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("the shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Some 6 000 triangles a part for a frame of 1280 x 720 single samples: a few parts for a busy
// frame (on llvmpipe with 7 and 15 threads, 2 000 to 9 000 all did about as well). A bigger
// frame is handed over in bigger parts, in proportion to its samples: there the drawing
// threads' work outweighs preparing it, and each part has them go over the frame's memory
// again (a 4K frame with 2 samples drew 1 to 10 % slower in parts of 6 000).
constexpr long kSoftwareTrianglesPerFlush = 6000;
constexpr long kSoftwareFlushSamples = 1280L * 720L;

// Searches for the name inside GL_RENDERER because drivers add details such as versions around it.
// Needs a current context; without a renderer string the answer is no.
bool IsSoftwareRasterizer() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (std::strstr(name, software) != nullptr) return true;
  return false;
}

// Compares whole names, one index at a time, as ES 3 lists its extensions, so a longer name with
// the same beginning does not count.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* e =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

// The colour's alpha is dropped; uniforms that need it are set with glUniform4f instead.
void Uniform3(GLint at, Colour c) { glUniform3f(at, c.r, c.g, c.b); }
void Uniform3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }

}  // namespace

// The feature bits are the index into programs_, with the lamp count in the bits from kLampsShift
// upwards. A program is compiled the first time its combination is asked for and kept until the
// drawer goes. On failure its id stays 0, so nullptr is returned and the next request tries again.
GlDrawer::SceneProgram* GlDrawer::ProgramFor(unsigned features, std::string& error) {
  SceneProgram& p = programs_[features];
  if (p.id != 0) return &p;
  // The version has to be the first line of a GLSL ES 3.00 source, so the defines follow it and
  // the shared shader texts carry no version of their own.
  std::string defines = "#version 300 es\n";
  if (features & kLitShader) defines += "#define LIT\n";
  if (features & kTexturedShader) defines += "#define TEXTURED\n";
  if (features & kShadowedShader) defines += "#define SHADOWED\n";
  if (features & kWavesShader) defines += "#define WAVES\n";
  // With no lamps LAMPS stays undefined and the whole loop drops out of the shader; two lamps give
  // "#define LAMPS 2".
  if (const unsigned lamps = features >> kLampsShift)
    defines += "#define LAMPS " + std::to_string(lamps) + "\n";
  p.id = Link((defines + kVertex).c_str(), (defines + kFragment).c_str(), error);
  if (p.id == 0) return nullptr;
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  // Filled by position, so this order has to follow the fields of the struct. A uniform that this
  // combination of features does not use gets location -1, which glUniform calls ignore; that lets
  // the callers set all of them without asking which exist.
  p.u = {at("uViewProj"),       at("uModel"),         at("uNormal"),
         at("uColour"),         at("uPicture"),       at("uEye"),
         at("uSunDir"),         at("uSunColour"),     at("uAmbientSky"),
         at("uAmbientEquator"), at("uAmbientGround"), at("uReflection"),
         at("uSkyHorizon"),     at("uFog"),           at("uFogColour"),
         at("uFogRange"),       at("uPointPos"),      at("uPointColour"),
         at("uShadowViewProj"), at("uShadowMap"),     at("uWaves"),
         at("uTime"),           at("uShadowOffset")};
  return &p;
}

bool GlDrawer::Init(std::string& error) {
  // The fullest program, so that a context that cannot run the others says so here.
  if (!ProgramFor(kLitShader | kTexturedShader | kShadowedShader | kWavesShader |
                      (kMostLamps << kLampsShift),
                  error))
    return false;
  sky_program_ = Link(kSkyVertex, kSkyFragment, error);
  if (!sky_program_) return false;
  shadow_program_ = Link(kShadowVertex, kShadowFragment, error);
  if (!shadow_program_) return false;
  shadow_view_proj_ = glGetUniformLocation(shadow_program_, "uViewProj");
  shadow_model_ = glGetUniformLocation(shadow_program_, "uModel");
  sky_top_ = glGetUniformLocation(sky_program_, "uTop");
  sky_horizon_ = glGetUniformLocation(sky_program_, "uHorizon");
  sky_right_ = glGetUniformLocation(sky_program_, "uRight");
  sky_up_ = glGetUniformLocation(sky_program_, "uUp");
  sky_forward_ = glGetUniformLocation(sky_program_, "uForward");
  // Holds no attributes, as the sky's corners come from gl_VertexID; binding it keeps the sky's
  // draw from touching the arrays of the last mesh.
  glGenVertexArrays(1, &sky_vao_);
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
  software_rasterizer_ = IsSoftwareRasterizer();
  if (HasExtension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy_);
  // GL keeps an error until it is asked for, so this one query also catches a failure in the calls
  // above that return nothing.
  GLenum failure = glGetError();
  if (failure != GL_NO_ERROR) {
    error = "setting up the renderer failed with GL error " + std::to_string(failure);
    return false;
  }
  return true;
}

// GL deletes names in whichever context is current, so the context they were made in must still
// exist and be bound here.
GlDrawer::~GlDrawer() {
  interface_.reset();
  for (auto& [id, s] : targets_) Free(s);
  Free(screen_);
  for (auto& [p, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [p, t] : textures_) glDeleteTextures(1, &t.texture);
  if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_map_) glDeleteTextures(1, &shadow_map_);
  if (no_shadow_) glDeleteTextures(1, &no_shadow_);
  if (shadow_program_) glDeleteProgram(shadow_program_);
  for (const SceneProgram& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (sky_program_) glDeleteProgram(sky_program_);
}

// Gives at least 1: a request of 0 or 1 means a single sample. With a driver limit of 4, 8 becomes
// 4 and 2 stays 2.
int GlDrawer::ClampSamples(int samples) const {
  if (samples <= 1) return 1;
  return std::min(samples, std::max(max_samples_, 1));
}

// Run before the frame's views are drawn: SurfaceFor and TextureFor use the sample count and
// anisotropy set here. The screen's surface is rebuilt only when its size, sample count or way to
// the window changes.
void GlDrawer::BeginFrame(const QualitySettings& quality, int screen_width, int screen_height,
                          bool window) {
  screen_drawn_this_frame_ = false;
  quality_samples_ = ClampSamples(quality.antiAliasing());
  // 0 stands for off; otherwise the driver's limit applies, up to 16.
  anisotropy_ = quality.anisotropicFiltering() != AnisotropicFiltering::kOff
                    ? std::min(max_anisotropy_, 16.0f)
                    : 0.0f;
  // A single-sampled window needs no buffers of ours and is drawn into directly. With more samples
  // the screen gets its own framebuffers, which PresentScreen copies to the window.
  const bool direct = window && quality_samples_ == 1;
  // Compared with the count asked for, not the one the driver made: if 3 were rounded up to 4,
  // comparing with 4 would rebuild the surface every frame.
  if (screen_.width != screen_width || screen_.height != screen_height ||
      screen_.requested != quality_samples_ || screen_.window != direct)
    Build(screen_, screen_width, screen_height, quality_samples_, true, direct);
}

// GL ignores the name 0, so a surface that was only partly built, or not at all, can be passed in.
// Zeroing the names makes a second call harmless and lets SurfaceFor see that the surface has to
// be built.
void GlDrawer::Free(Surface& s) {
  GLuint fbos[2] = {s.fbo, s.msFbo};
  GLuint rbs[4] = {s.colour, s.depthBuffer, s.msColour, s.msDepth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(4, rbs);
  s.fbo = s.colour = s.depthBuffer = s.msFbo = s.msColour = s.msDepth = 0;
}

// Frees the old buffers first, then records the new shape before allocating. The contents do not
// survive, hence the reset of drawn and unresolved. For a window the names stay 0, which GL reads
// as the default framebuffer.
void GlDrawer::Build(Surface& s, int width, int height, int samples, bool depth, bool window) {
  Free(s);
  s.width = width;
  s.height = height;
  s.samples = samples;
  s.requested = samples;
  s.depth = depth;
  s.window = window;
  s.drawn = false;
  s.unresolved = false;
  if (window) return;  // framebuffer 0, with the depths the window was made with
  // Leaves the new framebuffer bound, so drawing code has to bind its own target after a surface
  // may have been built.
  auto make = [&](GLuint& fbo, GLuint& colour, GLuint& depth_rb, int n) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // GL takes 0 samples for a plain single-sampled buffer, so a count of 1 is passed as 0. Colour
    // and depth use the same count, without which the framebuffer would be incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n > 1 ? n : 0, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth) {
      glGenRenderbuffers(1, &depth_rb);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_rb);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n > 1 ? n : 0, GL_DEPTH_COMPONENT24, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    }
  };
  // Made for multisampled surfaces too: glReadPixels cannot read a multisampled framebuffer, so
  // Resolve needs this one to average into.
  make(s.fbo, s.colour, s.depthBuffer, 1);
  if (samples > 1) {
    make(s.msFbo, s.msColour, s.msDepth, samples);
    // The driver may round the count up; report what it made.
    glBindRenderbuffer(GL_RENDERBUFFER, s.msColour);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &s.samples);
  }
}

// A missing or empty target means the screen. A target whose own anti-aliasing is 0 follows the
// quality settings, so changing those rebuilds it the next time it is drawn.
GlDrawer::Surface& GlDrawer::SurfaceFor(const std::shared_ptr<RenderTarget>* target) {
  if (target == nullptr || !*target) return screen_;
  const RenderTarget& t = **target;
  Surface& s = targets_[t.id()];
  int samples = ClampSamples(t.antiAliasing() == 0 ? quality_samples_ : t.antiAliasing());
  if (s.fbo == 0 || s.requested != samples) {
    // A weak reference: the surface does not keep its target alive, and Sweep frees it once the
    // target is gone.
    s.owner = *target;
    Build(s, t.width(), t.height(), samples, t.hasDepth());
  }
  return s;
}

// Averages the samples into the plain framebuffer, once after each change: Draw raises the flag
// and this lowers it. Source and destination have the same rectangle, as GL demands of a
// multisampled copy. Only colour is copied.
void GlDrawer::Resolve(Surface& s) {
  if (!s.unresolved) return;
  s.unresolved = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
  glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

// Uploads a mesh on first use and hands back the same buffers afterwards; changes made later to
// the same mesh object are not picked up.
GlDrawer::GpuMesh& GlDrawer::MeshFor(const MeshPtr& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // The address alone is not enough: a new mesh may be allocated where a freed one was. The owner
  // tells them apart, and the old GL names are then reused for the new data.
  if (g.vao != 0 && g.owner.lock() == mesh) return g;
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.owner = mesh;
  const Mesh& m = *mesh;
  // Interleaved: position 3, normal 3, colour 4, texture coordinate 2.
  std::vector<float> data;
  data.reserve(m.positions.size() * 12);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 p = m.positions[i];
    // Missing normals point up, missing colours are white, which leaves the material's colour
    // unchanged when multiplied, and missing texture coordinates are zero. The lists may therefore
    // be shorter than the positions.
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3::Up();
    Colour c = i < m.colours.size() ? m.colours[i] : Colour::White();
    Vec2 t = i < m.texcoords.size() ? m.texcoords[i] : Vec2{};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The index buffer's binding is part of the vertex array, so it has to be bound while g.vao is;
  // drawing then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Four bytes an index, matching the GL_UNSIGNED_INT of the draw calls.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  // In floats; the attributes start at bytes 0, 12, 24 and 40 of a 48-byte vertex, and their
  // numbers match the layout locations in the vertex shaders.
  const int sizes[4] = {3, 3, 4, 2}, offsets[4] = {0, 3, 6, 10};
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[a]) * 4));
  }
  // Unbound so that later buffer bindings cannot alter this mesh's array.
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

// Keeps one texture per picture, checked against its owner like MeshFor. The name returned is not
// necessarily bound, so the caller binds it. An upload or an anisotropy change binds it to the
// active unit, which Draw keeps at 0 for pictures.
GLuint GlDrawer::TextureFor(const std::shared_ptr<const RgbImage>& picture) {
  GpuTexture& t = textures_[picture.get()];
  if (t.texture != 0 && t.owner.lock() == picture) {
    // A change of quality alters just this parameter; the pixels and mipmaps stay as uploaded.
    if (t.anisotropy != anisotropy_ && max_anisotropy_ > 0) {
      glBindTexture(GL_TEXTURE_2D, t.texture);
      // GL rejects an anisotropy below 1, so off, kept here as 0, is passed as 1.
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(anisotropy_, 1.0f));
      t.anisotropy = anisotropy_;
    }
    return t.texture;
  }
  if (t.texture == 0) glGenTextures(1, &t.texture);
  t.owner = picture;
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Rows of an RgbImage are tightly packed and run top to bottom; v = 0 is the top row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With an alignment of 1 a row of 3 pixels is read as its 9 bytes; GL's default of 4 would step
  // 12 and skew the picture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture->width(), picture->height(), 0, GL_RGB,
               GL_UNSIGNED_BYTE, picture->pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // This filter needs the mipmaps generated above; without them the texture would be incomplete.
  // Enlarged pictures show their texels as hard-edged squares.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (max_anisotropy_ > 0)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(anisotropy_, 1.0f));
  t.anisotropy = anisotropy_;
  return t.texture;
}

// Relies on the depths of the view being cleared to the far plane and the opaque things already
// drawn. It leaves its own program and vertex array bound, so Draw has to choose its program again
// afterwards.
void GlDrawer::DrawSky(const RenderView& view) {
  const Mat4& v = view.view;
  // Rows of the view matrix are the camera's right, up and backward axes in the world.
  Vec3 right{v.m[0], v.m[4], v.m[8]}, up{v.m[1], v.m[5], v.m[9]}, back{v.m[2], v.m[6], v.m[10]};
  // The projection's diagonal holds one over the tangent of the half angle: 1.732 for m[5] gives
  // 0.577, half of a 60 degree view.
  float tan_x = 1.0f / view.projection.m[0], tan_y = 1.0f / view.projection.m[5];
  glUseProgram(sky_program_);
  Uniform3(sky_top_, view.settings->skyTop);
  Uniform3(sky_horizon_, view.settings->skyHorizon);
  Uniform3(sky_right_, right * tan_x);
  Uniform3(sky_up_, up * tan_y);
  Uniform3(sky_forward_, -back);
  // Drawn after the opaque things, only where they left the cleared depth: a software
  // renderer shades no sky that would be covered (most of the picture on the ground).
  glEnable(GL_DEPTH_TEST);
  // The triangle lies exactly at the cleared depth of 1, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(sky_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// A one-texel depth texture for the shadow unit in views without shadows, whose programs do not
// sample it. Comparison is switched on because the shader declares a shadow sampler there. It
// binds to the active unit, so Draw selects unit 1 before calling.
GLuint GlDrawer::NoShadow() {
  if (no_shadow_ != 0) return no_shadow_;
  glGenTextures(1, &no_shadow_);
  glBindTexture(GL_TEXTURE_2D, no_shadow_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, 1, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  return no_shadow_;
}

// Renders the casters' depths as the sun sees them; the texture and framebuffer are made the first
// time and kept. Framebuffer, viewport and program are left changed, so it runs before Draw sets
// up the view's own.
void GlDrawer::DrawShadows(const RenderView& view) {
  if (shadow_fbo_ == 0) {
    glGenTextures(1, &shadow_map_);
    glBindTexture(GL_TEXTURE_2D, shadow_map_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup returns the result of comparing with the stored depth instead of the depth itself;
    // with linear filtering that gives fractions at the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Off the pictures' unit: WebGL refuses draws whose picture sampler finds a depth picture.
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
    // There is no colour attachment, so both drawing and reading colour are switched off for this
    // framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // glClear obeys the depth mask: were it off, the previous shadows would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // The faces turned from the sun write the depths: a lit face never shadows itself, and an
  // open surface (the ground, a road) throws no shadow on what lies on it.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more so on slanted faces, so that small depth
  // errors do not show up as shadow.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadow_program_);
  glUniformMatrix4fv(shadow_view_proj_, 1, GL_FALSE, view.shadowViewProjection.m);
  for (const DrawItem& item : view.shadowCasters) {
    GpuMesh& g = MeshFor(*item.mesh);
    glUniformMatrix4fv(shadow_model_, 1, GL_FALSE, item.placement->model.m);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    Drawn(g.count / 3);
  }
  // Offset and culling go back to what the view's own drawing expects, which does not set the
  // offset itself.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
}

// Uniforms belong to a program, so each program used in a view needs these once. The program must
// be in use already, as glUniform calls write to the current one; recording the view number lets
// Draw skip the call when it returns to the same program.
void GlDrawer::SetViewUniforms(SceneProgram& p, const RenderView& view, bool shadowed) {
  p.view = views_;
  const Uniforms& u = p.u;
  const RenderSettings& rs = *view.settings;
  Mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, vp.m);
  Uniform3(u.eye, view.eye);
  // Without a sun the colour is black, which cancels its light; the direction only has to be a
  // valid unit vector.
  Uniform3(u.sunDir, view.hasSun ? view.sunDirection : Vec3{0, -1, 0});
  Uniform3(u.sunColour, view.hasSun ? view.sunColour : Colour::Black());
  const bool gradient = rs.ambientMode == AmbientMode::kGradient;
  // A flat ambient puts one colour in all three places, so the shader's mix gives that colour
  // whatever the normal.
  Uniform3(u.ambientSky, gradient ? rs.ambientSky : rs.ambientColour);
  Uniform3(u.ambientEquator, gradient ? rs.ambientEquator : rs.ambientColour);
  Uniform3(u.ambientGround, gradient ? rs.ambientGround : rs.ambientColour);
  glUniform1f(u.reflection, rs.reflectionIntensity);
  Uniform3(u.skyHorizon, rs.skyHorizon);
  glUniform1i(u.fog, rs.fog ? 1 : 0);
  Uniform3(u.fogColour, rs.fogColour);
  glUniform2f(u.fogRange, rs.fogStart, rs.fogEnd);
  float pos[4 * kMostLamps] = {}, col[3 * kMostLamps] = {};
  const int points = static_cast<int>(Lamps(view));
  for (int i = 0; i < points; ++i) {
    const PointLightData& l = view.pointLights[static_cast<size_t>(i)];
    float* q = pos + i * 4;
    // The shader divides by the range, so it is kept above zero. A lamp of range 10 at distance 5
    // fades to 0.5, squared 0.25.
    q[0] = l.position.x, q[1] = l.position.y, q[2] = l.position.z, q[3] = std::max(l.range, 0.001f);
    float* c = col + i * 3;
    c[0] = l.colour.r, c[1] = l.colour.g, c[2] = l.colour.b;
  }
  glUniform4fv(u.pointPos, kMostLamps, pos);
  glUniform3fv(u.pointColour, kMostLamps, col);
  // The samplers read units 0 and 1, the same units Draw binds the picture and the shadow texture
  // to.
  glUniform1i(u.picture, 0);
  glUniform1i(u.shadowMap, 1);
  glUniformMatrix4fv(u.shadowViewProj, 1, GL_FALSE, view.shadowViewProjection.m);
  // Two texels of the shadow picture: the length of the projection's first row is two over its
  // width in units.
  const float* sm = view.shadowViewProjection.m;
  // For a shadow picture 100 units wide this is 0.02. If it had 2000 texels the offset would be 4
  // / (0.02 x 2000) = 0.1 units, two texels of 0.05.
  const float across = std::sqrt(sm[0] * sm[0] + sm[4] * sm[4] + sm[8] * sm[8]);
  glUniform1f(u.shadowOffset, shadowed && across > 0 ? 4.0f / (across * kShadowMapSize) : 0.0f);
  glUniform1f(u.time, view.time);
}

// Draws one view into its target or the screen. The steps depend on each other: the surface is
// found first, the shadow picture is filled next, and only then are the framebuffer and viewport
// bound, since both earlier steps may change the bindings.
void GlDrawer::Draw(const RenderView& view) {
  // Without a sun there is nothing to cast shadows, whatever the view asks for.
  const bool shadowed = view.shadows && view.hasSun;
  Surface& s = SurfaceFor(view.target);
  const long samples = static_cast<long>(s.width) * s.height * std::max(s.samples, 1);
  // Set before DrawShadows, whose triangles count as well. The division is whole: 1920 x 1080 with
  // one sample is 2.25 times the base, so 12000 triangles; 1280 x 720 and smaller stay at 6000.
  // Hardware gets 0, which means no flushing.
  triangles_per_flush_ =
      software_rasterizer_
          ? kSoftwareTrianglesPerFlush * std::max(1L, samples / kSoftwareFlushSamples)
          : 0;
  if (shadowed) DrawShadows(view);
  // A surface drawn straight into the window has one sample and fbo 0, so this binds the window's
  // framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, s.samples > 1 ? s.msFbo : s.fbo);
  glViewport(0, 0, s.width, s.height);
  // Has to be on before the clears below, which would otherwise leave the depths untouched.
  glDepthMask(GL_TRUE);
  switch (view.clearMode) {
    case ClearMode::kColour:
      glClearColor(view.clearColour.r, view.clearColour.g, view.clearColour.b, view.clearColour.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::kSky:
      glClear(GL_DEPTH_BUFFER_BIT);  // the sky comes after the opaque things
      break;
    case ClearMode::kNothing:
      // The colours already there stay, so this view is drawn over an earlier one; fresh depths
      // keep that earlier view from hiding it.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
  s.drawn = true;
  // Tells Resolve that the plain framebuffer is behind the multisampled one.
  if (s.samples > 1) s.unresolved = true;
  if (&s == &screen_) screen_drawn_this_frame_ = true;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  // A new number makes the view uniforms of all programs out of date, and each is refreshed when
  // it is first used below.
  ++views_;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadow_map_ : NoShadow());
  // Unit 0 stays active for the rest of the view, so the picture bindings below cannot replace the
  // shadow texture on unit 1.
  glActiveTexture(GL_TEXTURE0);

  const Material* current = nullptr;
  const SceneProgram* program = nullptr;
  bool blending = false;
  bool sky = view.clearMode == ClearMode::kSky;
  // The order of the items is kept: see-through ones blend correctly only if what lies behind them
  // comes earlier. Neighbours that share a material skip the whole state change.
  for (const DrawItem& item : view.items) {
    const Material* m = item.material->get();
    if (sky && m->transparent) {
      DrawSky(view);  // see-through things blend over it
      sky = false;
      // The sky switched programs behind this loop's back; forgetting both makes the next item
      // select its program and set its material again.
      program = nullptr;
      current = nullptr;
    }
    if (m != current) {
      current = m;
      // The unlit take no light, so no shadow either.
      const unsigned features = (m->lit ? kLitShader : 0u) | (m->picture ? kTexturedShader : 0u) |
                                (m->lit && shadowed ? kShadowedShader : 0u) |
                                (m->waves > 0 ? kWavesShader : 0u) |
                                (m->lit ? Lamps(view) << kLampsShift : 0u);
      std::string error;
      SceneProgram* wanted = ProgramFor(features, error);
      if (wanted == nullptr) {  // Init built the fullest; a smaller one does not fail
        program = nullptr;
        // The material stays current, so the following items that share it are skipped by the
        // check below without another attempt.
        continue;
      }
      if (wanted != program) {
        program = wanted;
        glUseProgram(wanted->id);
        // A program shared by several materials gets the view's uniforms once; colour and waves
        // belong to the material and are set at each change.
        if (wanted->view != views_) SetViewUniforms(*wanted, view, shadowed);
      }
      glUniform4f(program->u.colour, m->colour.r, m->colour.g, m->colour.b, m->colour.a);
      glUniform1f(program->u.waves, m->waves);
      if (m->picture) glBindTexture(GL_TEXTURE_2D, TextureFor(m->picture));
      if (m->transparent != blending) {
        blending = m->transparent;
        // See-through surfaces are tested against the depths but leave them as they are.
        if (blending) {
          glEnable(GL_BLEND);
          // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1 gives 0.5 + 1
          // x 0.5 = 1. With the colour's factors it would be 0.75 and leave the target partly
          // see-through.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
    }
    if (program == nullptr) continue;
    GpuMesh& g = MeshFor(*item.mesh);
    glUniformMatrix4fv(program->u.model, 1, GL_FALSE, item.placement->model.m);
    // Normals need a matrix of their own, because under uneven scaling the model matrix would tilt
    // them off their faces.
    glUniformMatrix3fv(program->u.normal, 1, GL_FALSE, item.placement->normalMatrix);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    Drawn(g.count / 3);
  }
  // Still pending when no see-through item came along, including a view with no items at all.
  if (sky) DrawSky(view);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Drawing may have ended on a see-through material; the mask goes back on so that later depth
  // clears and writes work.
  glDepthMask(GL_TRUE);
}

// Hands work to a software renderer in parts, so that its threads can start while the rest is
// prepared. The count carries over from the shadow pass to the view and from one view to the next.
// At a limit of 6000, meshes of 2500 triangles flush after the third; the 1500 over are not
// carried on.
void GlDrawer::Drawn(int triangles) {
  if (triangles_per_flush_ == 0) return;
  triangles_unflushed_ += triangles;
  if (triangles_unflushed_ < triangles_per_flush_) return;
  glFlush();
  triangles_unflushed_ = 0;
}

// Works in a temporary buffer that is freed on return, unlike the overload below.
RgbImage GlDrawer::ReadBack(const RenderTarget* target) {
  RgbImage image;
  std::vector<uint8_t> rgba;
  ReadInto(target, image, rgba);
  return image;
}

// Reuses both the caller's image and the drawer's own buffer, so repeated reads of the same size
// need not allocate again.
void GlDrawer::ReadBack(const RenderTarget* target, RgbImage& into) {
  ReadInto(target, into, read_rgba_);
}

// Copies a target's or the screen's colours into an RGB image, top row first, and drops the alpha.
// The samples are resolved before reading, and the image is replaced only if its size differs.
void GlDrawer::ReadInto(const RenderTarget* target, RgbImage& into, std::vector<uint8_t>& rgba) {
  Surface* s = &screen_;
  if (target) {
    auto it = targets_.find(target->id());
    // A target that has not been drawn has no surface yet; it reads as black at its own size
    // rather than failing.
    if (it == targets_.end()) {
      if (into.width() == target->width() && into.height() == target->height())
        std::fill(into.pixels().begin(), into.pixels().end(), uint8_t{0});
      else
        into = RgbImage(target->width(), target->height());
      return;
    }
    s = &it->second;
  }
  if (s->width < 1 || s->height < 1) throw RenderError("nothing has been drawn to read back");
  Resolve(*s);
  rgba.resize(static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, s->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read as RGBA because ES guarantees that format for these buffers, whereas reading three
  // channels is up to the driver.
  glReadPixels(0, 0, s->width, s->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (into.width() != s->width || into.height() != s->height) into = RgbImage(s->width, s->height);
  // GL's rows run bottom to top; the image's top to bottom.
  for (int y = 0; y < s->height; ++y) {
    // In an image 3 rows high, row 0 is taken from GL's row 2 and row 2 from GL's row 0.
    const uint8_t* src = rgba.data() + static_cast<size_t>(s->height - 1 - y) * s->width * 4;
    uint8_t* dst = into.row(y);
    for (int x = 0; x < s->width; ++x) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst += 3;
      src += 4;
    }
  }
}

// For a surface that exists this is the count the driver made; for a target not drawn yet it is
// the count that would be asked for, which the driver may still round up.
int GlDrawer::Samples(const RenderTarget* target) {
  if (target == nullptr) return screen_.samples;
  auto it = targets_.find(target->id());
  if (it != targets_.end()) return it->second.samples;
  return ClampSamples(target->antiAliasing() == 0 ? quality_samples_ : target->antiAliasing());
}

// Does nothing when the frame was drawn straight into the window. Otherwise the samples are
// resolved first, since GL cannot scale while resolving, and the plain picture is then stretched
// to the window's size.
void GlDrawer::PresentScreen(int width, int height) {
  if (screen_.window) return;
  Resolve(screen_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
}

// Frees the GL objects of targets, meshes and pictures that no longer exist, which happens only
// here and in the destructor. Erasing an entry invalidates its iterator, so the loops go on from
// the one erase returns.
void GlDrawer::Sweep() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry whose address has been taken over by a new mesh has a living owner again and is
    // kept.
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      // The texture goes before its entry, which holds the only record of its name.
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace host
