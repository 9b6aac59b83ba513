#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace host {

struct InterfaceDrawList;

// The GL objects the interface draws with: one program, one vertex and index buffer and the
// atlas texture, uploaded again only when its version changes.
class GlInterface {
 public:
  // Returns false and sets `error` when the shaders do not build.
  bool Init(std::string& error);
  ~GlInterface();
  // Draws `list` into the bound framebuffer of `width` x `height` pixels in one call.
  void Draw(const InterfaceDrawList& list, int width, int height);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
  GLint screen_ = -1, atlas_ = -1;
  long version_ = -1;
};

}  // namespace host
