#pragma once
// The offscreen picture every frame is drawn into: a colour and depth
// framebuffer (multisampled when anti-aliasing is on, then resolved into a
// plain one). Screenshots read the resolved picture and the window shows it by
// a blit, so a windowed and an offscreen run give the same pixels.
#include <epoxy/gl.h>

#include "engine/media/texture.h"

namespace eng {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changed; false when
  // the driver refuses the framebuffer.
  bool prepare(int width, int height, int samples);
  void bind_for_drawing() const;
  // Multisampled pixels into the resolved buffer (nothing without samples).
  void resolve() const;
  // Resolved pixels, bottom row first, alpha forced opaque.
  Texture read() const;
  void blit_to_default(int width, int height) const;

 private:
  void release();
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint draw_fbo_ = 0, draw_color_ = 0, draw_depth_ = 0;
  GLuint resolve_fbo_ = 0, resolve_color_ = 0;
};

}  // namespace eng
