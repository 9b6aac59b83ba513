/*
 * Draws the interface's textured triangles over the current frame with one shader program and one
 * draw call per list. The drawer picks the framebuffer, clears it if no camera has drawn, and
 * makes the GL objects at the first list that has indices. Those objects then live as long as the
 * drawer, while vertices and indices are uploaded afresh at each draw and the atlas only when its
 * version changes. Everything here needs the GL context to be current, destruction included.
 */
#include "gl_interface.h"

#include <cstddef>

#include "gl_drawer.h"
#include "host/render/interface_pass.h"

namespace host {
namespace {

// Positions are in pixels from the top left, with y pointing down. On a 1280 x 720 screen, (0, 0)
// becomes (-1, 1) and (1280, 720) becomes (1, -1).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColour = aColour;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// The atlas holds premultiplied colour; a rounded corner fades over one pixel.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
  vec4 t = texture(uAtlas, vUv);
  float coverage = 1.0;
  float r = vShape.z;
  if (r > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    coverage = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColour = vec4(t.rgb * vColour.rgb, t.a) * (vColour.a * coverage);
}
)";

// Returns a shader the caller must delete, or 0 with the driver's log in `error`; a failed shader
// is deleted here.
GLuint Stage(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = "the interface shader does not compile: ";
    error += log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GlInterface::Init(std::string& error) {
  GLuint v = Stage(GL_VERTEX_SHADER, kVertex, error);
  if (!v) return false;
  GLuint f = Stage(GL_FRAGMENT_SHADER, kFragment, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion, so the program keeps both until it
  // is deleted itself.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the interface shaders do not link";
    return false;
  }
  screen_ = glGetUniformLocation(program_, "uScreen");
  atlas_ = glGetUniformLocation(program_, "uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glGenTextures(1, &texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so it must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(InterfaceVertex);
  // Entry by entry these match the locations 0 to 4 in the vertex shader. The last is the shape:
  // with half sizes 50 and 20 and radius 8, a pixel at local (50, 0) gives q = (8, -12), d = 0 and
  // coverage 0.5, while the corner (50, 20) gives d of about 3.3 and coverage 0. Radius 0 skips
  // the test.
  const GLint sizes[5] = {2, 2, 4, 2, 3};
  const size_t offsets[5] = {offsetof(InterfaceVertex, x), offsetof(InterfaceVertex, u),
                             offsetof(InterfaceVertex, r), offsetof(InterfaceVertex, localX),
                             offsetof(InterfaceVertex, halfWidth)};
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsets[a]));
  }
  glBindVertexArray(0);
  return true;
}

GlInterface::~GlInterface() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void GlInterface::Draw(const InterfaceDrawList& list, int width, int height) {
  if (list.indices.empty() || list.atlas == nullptr) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Filtering and wrapping belong to the texture object, so setting them along with the upload is
  // enough.
  if (version_ != list.atlas->version) {
    version_ = list.atlas->version;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, list.atlas->width, list.atlas->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, list.atlas->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader's output is already multiplied by alpha, hence GL_ONE for the source: opaque white
  // at vertex alpha 0.5 leaves as 0.5 in all four channels, and gives 0.5 over black and 1 over
  // white.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(atlas_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.vertices.size() * sizeof(InterfaceVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so left off it would keep a later clear from resetting depth.
  glDepthMask(GL_TRUE);
}

void GlDrawer::DrawInterface(const InterfaceDrawList& list) {
  Surface& s = screen_;
  if (s.width == 0) return;  // no frame begun
  // With anti-aliasing the triangles go into the multisampled buffer, to be resolved with the rest
  // of the picture.
  glBindFramebuffer(GL_FRAMEBUFFER, s.samples > 1 ? s.msFbo : s.fbo);
  if (!screen_drawn_this_frame_) {
    // No camera drew the screen: the interface stands on black, not on the last frame.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen_drawn_this_frame_ = true;
    s.drawn = true;
    if (s.samples > 1) s.unresolved = true;
  }
  // Tested after the clear, so an empty list still leaves a black screen when no camera drew.
  if (list.indices.empty()) return;
  if (!interface_) {
    auto made = std::make_unique<GlInterface>();
    std::string error;
    if (!made->Init(error)) return;
    // Kept only once Init succeeds; otherwise the half-made object is destroyed, which frees its
    // program, and the next draw tries again.
    interface_ = std::move(made);
  }
  interface_->Draw(list, s.width, s.height);
  // Needed even if a camera's picture was resolved earlier, as that copy lacks the interface.
  if (s.samples > 1) s.unresolved = true;
}

}  // namespace host
