/*
 * A frame goes through prepare(), bind_for_drawing(), the drawing itself and resolve(), and is
 * then taken by read() or blit_to_default(). With samples there are two framebuffers, and the last
 * two steps use the resolved one, so without resolve() they would show older pixels. Without
 * samples resolve_fbo_ stays 0 and the same steps use the drawing buffer directly. Every method
 * that touches GL, the destructor included, needs the context current.
 */
#include "engine/render/frame_target.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

FrameTarget::~FrameTarget() { release(); }

// GL ignores the name 0 when deleting, so this also works on a target that was never prepared or
// only half built.
void FrameTarget::release() {
  GLuint fbos[] = {draw_fbo_, resolve_fbo_};
  GLuint rbs[] = {draw_color_, draw_depth_, resolve_color_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  draw_fbo_ = resolve_fbo_ = draw_color_ = draw_depth_ = resolve_color_ = 0;
  width_ = height_ = 0;
}

bool FrameTarget::prepare(int width, int height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // Clamped before the comparison and stored clamped: a request for 16 samples on a driver that
  // allows 4 is kept as 4, and the next such request does not rebuild the buffers.
  samples = std::clamp(samples, 0, static_cast<int>(max_samples));
  // draw_fbo_ is 0 after a refused attempt, so the next call tries again.
  if (width == width_ && height == height_ && samples == samples_ && draw_fbo_) return true;
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &draw_fbo_);
  glGenRenderbuffers(1, &draw_color_);
  glGenRenderbuffers(1, &draw_depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, draw_color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, draw_color_);
  glBindRenderbuffer(GL_RENDERBUFFER, draw_depth_);
  // Depth must have the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, draw_depth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples > 0) {
    glGenFramebuffers(1, &resolve_fbo_);
    glGenRenderbuffers(1, &resolve_color_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolve_color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_color_);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    log::error("the frame buffer of {}x{} with {} samples was refused by the driver", width, height, samples);
    release();
  }
  return ok;
}

void FrameTarget::bind_for_drawing() const { glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_); }

void FrameTarget::resolve() const {
  if (!resolve_fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
  // Resolving samples needs source and target rectangles of the same size. The two buffers stay
  // bound afterwards, so further drawing needs bind_for_drawing() first.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Gives an empty texture when nothing is prepared.
Texture FrameTarget::read() const {
  Texture t;
  if (!draw_fbo_) return t;
  t.width = width_;
  t.height = height_;
  t.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  // llvmpipe's threads may still be drawing the picture when glReadPixels
  // maps it: after a frame has been presented and swapped, the read of the
  // next one does not wait for them and returns 64-pixel tiles of the frame
  // before. Waiting here costs a screenshot nothing it would not spend anyway.
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_ ? resolve_fbo_ : draw_fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  // Every fourth byte from index 3 is an alpha; blending may have left other values there.
  for (std::size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = 255;
  return t;
}

// The picture is stretched linearly when the window's size differs. That is why the resolved
// buffer is the source: a multisampled one cannot be scaled by a blit.
void FrameTarget::blit_to_default(int width, int height) const {
  if (!draw_fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_ ? resolve_fbo_ : draw_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
