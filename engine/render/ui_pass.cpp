// The 2D part of a frame: the canvases drawn by cameras (in each camera's
// pass), the overlay canvases, then the text overlay.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

namespace eng {

namespace {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The colour of a button whose target this graphic is (its own object or the
// one above it).
Color button_tint(const Graphic& g) {
  // Looks at the graphic's own object and its parent, then stops; the first enabled button that
  // targets the graphic wins. Without one, white leaves the colours unchanged when multiplied in.
  for (const GameObject* o = &g.game_object(); o; o = o->parent()) {
    for (Button* b : o->get_all<Button>()) {
      if (b->enabled() && b->target_graphic.get() == &g) return b->tint();
    }
    if (o != &g.game_object()) break;
  }
  return Color::white();
}

// Corner colours (counter-clockwise from the bottom-left) blended at uv.
Color corner_blend(const std::vector<UiVertex>& q, Vec2 uv) {
  Color bottom = lerp(q[0].color, q[1].color, uv.x);
  Color top = lerp(q[3].color, q[2].color, uv.x);
  return lerp(bottom, top, uv.y);
}

// A fill that leaves part of the quad out needs the variant that decides it per pixel.
bool cuts(const FillSettings& f) { return f.method != FillMethod::none && f.amount < 1; }

// glUniform writes to the program in use, so use_ui must have returned `p` just before.
void set_fill(GlProgram& p, const FillSettings& f) {
  glUniform1i(p.uniform("u_fill_method"), static_cast<int>(f.method));
  glUniform1i(p.uniform("u_fill_origin"), f.origin);
  glUniform1f(p.uniform("u_fill_amount"), f.amount);
  glUniform1i(p.uniform("u_fill_clockwise"), f.clockwise ? 1 : 0);
}

// Splits the quad along its 0-2 diagonal into two triangles, since the stream is drawn without
// indices: four corners become six vertices.
void append_quad(std::vector<UiDrawVertex>& out, const UiDrawVertex (&c)[4]) {
  out.insert(out.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

// Screen pixels (origin bottom-left) to clip space.
Mat4 pixel_space(int width, int height) {
  // Column-major, as OpenGL reads it. At width 800, x = 0 gives -1, 400 gives 0 and 800 gives 1;
  // the lower bound of 1 avoids dividing by a zero size.
  Mat4 m{};
  m[0] = 2.0f / static_cast<float>(std::max(width, 1));
  m[5] = 2.0f / static_cast<float>(std::max(height, 1));
  m[10] = 1;
  m[12] = m[13] = -1;
  m[15] = 1;
  return m;
}

// Screen pixels to the world points of a camera canvas's plane (an affine map:
// the plane is flat, so three of its points give it).
Mat4 canvas_plane(const Canvas& canvas) {
  const Vec3 o = canvas.world_point({0, 0});
  const Vec3 x = canvas.world_point({1, 0}) - o;
  const Vec3 y = canvas.world_point({0, 1}) - o;
  // The columns are the x step, the y step, zero and the origin, so pixel (3, 2) lands on o + 3x +
  // 2y.
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, 0, 0, 0, 0, o.x, o.y, o.z, 1};
}

}  // namespace

// Uploads just the band of rows marked dirty, at full atlas width. The rows are tightly packed
// bytes, hence the alignment of 1, and the source pointer skips `top` whole rows. It leaves
// font_texture bound on the active unit.
void Renderer::Impl::sync_font_texture() {
  if (!font.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, font_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int top = font.dirty_top(), rows = font.dirty_bottom() - font.dirty_top();
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, Font::kAtlasSide, rows, GL_RED, GL_UNSIGNED_BYTE,
                  font.atlas().data() + static_cast<std::size_t>(top) * Font::kAtlasSide);
  font.mark_uploaded();
}

void Renderer::Impl::begin_ui(const Mat4& pixel_to_clip) {
  flush_ui();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  ++ui_pass;
  ui_pixel_to_clip = pixel_to_clip;
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clamp_sampler);
}

// Needs begin_ui first, for the matrix and the pass number. On null no program was switched to, so
// callers skip their draw.
GlProgram* Renderer::Impl::use_ui(std::uint32_t key) {
  ProgramVariants::Variant* variant = ui.get(key);
  if (!variant) return nullptr;
  GlProgram& p = variant->program;
  p.use();
  if (variant->pass != ui_pass) {
    glUniformMatrix4fv(p.uniform("u_pixel_to_clip"), 1, GL_FALSE, ui_pixel_to_clip.data());
    glUniform1i(p.uniform("u_texture"), 0);
    variant->pass = ui_pass;
  }
  return &p;
}

void Renderer::Impl::end_ui() {
  flush_ui();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

namespace {

// The pictures of a tree's images go to the GPU, and the glyphs of its texts
// into the font's atlas; with `hidden`, those of the parts switched off too.
void upload_tree_textures(GameObject& o, GpuCache& cache, Font& font, bool hidden) {
  if (!hidden && !o.active_in_hierarchy()) return;
  for (Graphic* g : o.get_all<Graphic>()) {
    if (!hidden && !g->is_active_and_enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      if (image->sprite) cache.texture(image->sprite->texture);
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      const int px = drawn_pixel_size(font, *text, g->screen_rect());
      for (char32_t c : decode_utf8(text->text)) font.glyph(c, px);
    }
  }
  for (GameObject* child : o.children()) upload_tree_textures(*child, cache, font, hidden);
}

}  // namespace

void Renderer::Impl::upload_ui_textures(World& world) {
  UiEvents order(world);
  for (Canvas* canvas : order.canvases_in_draw_order())
    upload_tree_textures(canvas->game_object(), cache, font, warming);
  if (warming) {
    for (Canvas* canvas : world.find_all<Canvas>(true)) upload_tree_textures(canvas->game_object(), cache, font, true);
  }
  // New glyphs go up now: an upload between the UI's draws would make a
  // software renderer draw the frame so far first, once for every text that
  // brought one.
  sync_font_texture();
}

void Renderer::Impl::draw_ui(World& world, int width, int height) {
  UiEvents order(world);
  std::vector<Canvas*> overlays;
  for (Canvas* c : order.canvases_in_draw_order()) {
    if (!c->drawing_camera()) overlays.push_back(c);
  }
  if (overlays.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  begin_ui(pixel_space(width, height));
  for (Canvas* canvas : overlays) draw_tree(canvas->game_object());
  end_ui();
}

void Renderer::Impl::draw_camera_canvases(World& world, const Camera& camera, const Mat4& view_proj) {
  UiEvents order(world);
  bool begun = false;
  for (Canvas* canvas : order.canvases_in_draw_order()) {
    if (canvas->drawing_camera() != &camera) continue;
    if (!begun) {
      // Behind what of the scene is nearer than the plane; the plane itself
      // keeps no depth, so the canvas draws in hierarchy order as an overlay does.
      // Depth clamping keeps a plane nearer than the camera's near plane in the
      // picture (in front of everything) instead of clipping it away.
      glEnable(GL_DEPTH_CLAMP);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      begun = true;
    }
    // Called for each canvas because each has its own plane. The product takes pixels to the world
    // plane and on to clip space, and the new pass number gets it sent again.
    begin_ui(multiply(view_proj, canvas_plane(*canvas)));
    draw_tree(canvas->game_object());
  }
  if (!begun) return;
  end_ui();
  // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
  // working.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_CLAMP);
}

// An object's graphics come before its children's, so children paint over their parent; an
// inactive object hides its whole subtree.
void Renderer::Impl::draw_tree(GameObject& o) {
  if (!o.active_in_hierarchy()) return;
  for (Graphic* g : o.get_all<Graphic>()) {
    if (g->is_active_and_enabled()) draw_graphic(*g);
  }
  for (GameObject* child : o.children()) draw_tree(*child);
}

void Renderer::Impl::draw_graphic(const Graphic& g) {
  std::vector<UiVertex> q = g.build_vertices();
  if (q.size() != 4) return;
  Color tint = button_tint(g);
  for (UiVertex& v : q) v.color = multiply(v.color, tint);
  ++stats.ui_graphics;

  if (const auto* text = dynamic_cast<const Text*>(&g)) {
    Rect rect = g.screen_rect();
    const int px = drawn_pixel_size(font, *text, rect);
    std::vector<GlyphQuad> glyphs = layout_text(font, text->text, px, rect, text->alignment);
    if (glyphs.empty()) return;
    std::vector<UiDrawVertex> v;
    v.reserve(glyphs.size() * 6);
    for (const GlyphQuad& gq : glyphs) {
      auto corner = [&](float x, float y, float u, float t) {
        Vec2 uv{rect.width > 0 ? (x - rect.x) / rect.width : 0, rect.height > 0 ? (y - rect.y) / rect.height : 0};
        return UiDrawVertex{{x, y}, {0.5f, 0.5f}, {u, t}, corner_blend(q, {clamp01(uv.x), clamp01(uv.y)})};
      };
      const Rect& s = gq.screen;
      UiDrawVertex c[4] = {corner(s.x, s.y, gq.u0, gq.v0), corner(s.x + s.width, s.y, gq.u1, gq.v0),
                           corner(s.x + s.width, s.y + s.height, gq.u1, gq.v1),
                           corner(s.x, s.y + s.height, gq.u0, gq.v1)};
      append_quad(v, c);
    }
    queue_ui(2, font_texture, true, v);
    return;
  }

  FillSettings fill;
  GLuint tex = 0;
  Sprite::Rect sr{0, 0, 1, 1};
  float tw = 1, th = 1;
  if (const auto* image = dynamic_cast<const Image*>(&g)) {
    fill = image->fill();
    if (image->sprite && image->sprite->texture) {
      tex = cache.texture(image->sprite->texture);
      sr = image->sprite->resolved_rect();
      tw = static_cast<float>(std::max(1, image->sprite->texture->width));
      th = static_cast<float>(std::max(1, image->sprite->texture->height));
    }
  }
  if (fill.method != FillMethod::none && fill.amount <= 0) return;
  UiDrawVertex c[4];
  for (int i = 0; i < 4; ++i) {
    const UiVertex& v = q[static_cast<std::size_t>(i)];
    c[i] = {v.position, v.uv, {(sr.x + v.uv.x * sr.w) / tw, (sr.y + v.uv.y * sr.h) / th}, v.color};
  }
  std::vector<UiDrawVertex> v;
  append_quad(v, c);
  if (!cuts(fill)) {
    queue_ui(tex ? 1u : 0u, tex, false, v);
    return;
  }
  flush_ui();  // a fill's uniforms are its own
  GlProgram* p = use_ui((tex ? 1u : 0u) | ui_features::kFill);
  if (!p) return;
  set_fill(*p, fill);
  glBindTexture(GL_TEXTURE_2D, tex);
  draw_text_quads(v);
}

void Renderer::Impl::queue_ui(std::uint32_t key, GLuint texture, bool glyphs, const std::vector<UiDrawVertex>& v) {
  UiBatch& b = ui_batch;
  if (!b.vertices.empty() && (b.key != key || b.texture != texture || b.glyphs != glyphs)) flush_ui();
  b.key = key;
  b.texture = texture;
  b.glyphs = glyphs;
  b.vertices.insert(b.vertices.end(), v.begin(), v.end());
}

void Renderer::Impl::flush_ui() {
  UiBatch& b = ui_batch;
  if (b.vertices.empty()) return;
  if (b.glyphs) sync_font_texture();
  if (use_ui(b.key)) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    if (b.glyphs) glBindSampler(0, 0);  // the atlas has no mipmaps: its own filtering applies
    draw_text_quads(b.vertices);
    if (b.glyphs) glBindSampler(0, clamp_sampler);
  }
  b.vertices.clear();
}

// Draws any UI triangles, not text alone, with whatever program, texture and sampler are bound;
// callers set those first.
void Renderer::Impl::draw_text_quads(const std::vector<UiDrawVertex>& v) {
  ui_stream.upload(v.data(), static_cast<GLsizeiptr>(v.size() * sizeof(UiDrawVertex)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++stats.draw_calls;
}

void Renderer::Impl::draw_overlay(int width, int height) {
  if (overlay.empty()) return;
  // A screen 1080 high gets 24 pixels; at 600 the division gives 13 and the minimum of 14 applies.
  const int px = std::max(14, height / 45);
  FontMetrics m = font.metrics(px);
  float line_h = m.line_height;
  float box_w = 0;
  for (const std::string& line : overlay) box_w = std::max(box_w, line_width(font, decode_utf8(line), px));
  // Eight spare pixels of height here and 16 of width below: the text area starts 8 from the left
  // and 4 from the top, which leaves the rest as the opposite margins.
  float box_h = line_h * static_cast<float>(overlay.size()) + 8;
  std::vector<UiDrawVertex> bg;
  Color shade{0, 0, 0, 0.6f};
  float top = static_cast<float>(height);
  UiDrawVertex c[4] = {{{0, top - box_h}, {}, {}, shade},
                       {{box_w + 16, top - box_h}, {}, {}, shade},
                       {{box_w + 16, top}, {}, {}, shade},
                       {{0, top}, {}, {}, shade}};
  append_quad(bg, c);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  begin_ui(pixel_space(width, height));
  if (use_ui(0)) draw_text_quads(bg);
  std::string joined;
  // The final newline adds an empty last line, which makes no quads and, with upper alignment,
  // moves nothing.
  for (const std::string& line : overlay) joined += line + "\n";
  Rect area{8, 0, static_cast<float>(width), top - 4};
  std::vector<UiDrawVertex> v;
  for (const GlyphQuad& gq : layout_text(font, joined, px, area, TextAlignment::upper_left)) {
    const Rect& s = gq.screen;
    Color white = Color::white();
    UiDrawVertex g[4] = {{{s.x, s.y}, {}, {gq.u0, gq.v0}, white},
                         {{s.x + s.width, s.y}, {}, {gq.u1, gq.v0}, white},
                         {{s.x + s.width, s.y + s.height}, {}, {gq.u1, gq.v1}, white},
                         {{s.x, s.y + s.height}, {}, {gq.u0, gq.v1}, white}};
    append_quad(v, g);
  }
  if (!v.empty()) {
    sync_font_texture();
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, font_texture);
    if (use_ui(2)) draw_text_quads(v);
  }
  end_ui();
}

}  // namespace eng
