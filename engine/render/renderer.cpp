/*
 * Owns the OpenGL side of drawing: it builds the shader programs and shared buffers, then draws
 * each frame into an offscreen target that is copied to the window or read back. All state sits in
 * Renderer::Impl, and init() has to succeed before draw_frame(), prepare_scene() or present() do
 * anything. draw_frame() gathers the scene, uploads textures, draws the shadow map, the cameras,
 * the UI and the overlay, then resolves the target, which present() and save_screenshot() use
 * afterwards. The calls need the OpenGL context current on the calling thread.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <fstream>

#include "engine/media/png.h"
#include "engine/media/quality_settings.h"
#include "engine/render/projector.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/shaders.h"

#ifndef KERBSIDE_UI_FONT
// The build may define another path. init() fails when this font cannot be loaded.
#define KERBSIDE_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace eng {

// Leaves the vertex array and buffer bound, which the layout functions below and callers about to
// draw can rely on. Data goes in from offset 0, so each call overwrites the previous contents.
void StreamBuffer::upload(const void* data, GLsizeiptr bytes) {
  if (!vao) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
  }
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes > capacity) {
    // At least doubling keeps reallocations rare as the data grows: with room for 1000 bytes, a
    // request for 1200 allocates 2000. The buffer keeps its name, so the attribute pointers
    // recorded in the vertex array stay valid.
    capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

// OpenGL ignores the name 0, so releasing an unused or already released buffer does nothing. A
// later upload() would make a new vertex array with no attribute layout, so the layout has to be
// set again first.
void StreamBuffer::release() {
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  vao = vbo = 0;
  capacity = 0;
}

namespace {

void set_sprite_layout(StreamBuffer& s) {
  // An empty upload creates and binds both objects. glVertexAttribPointer records the buffer bound
  // at that moment, so this must come before the pointers below.
  s.upload(nullptr, 0);
  constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  auto at = [](std::size_t offset) { return buffer_offset(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, color)));
}

void set_ui_layout(StreamBuffer& s) {
  s.upload(nullptr, 0);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiDrawVertex));
  auto at = [](std::size_t offset) { return buffer_offset(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiDrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiDrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiDrawVertex, texcoord)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiDrawVertex, color)));
}

// While bound to a texture unit, a sampler overrides the texture's own filter and wrap settings,
// so one texture can be drawn both repeating and clamped.
GLuint make_sampler(GLint wrap) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

}  // namespace

Renderer::Impl::~Impl() {
  sprite_stream.release();
  ui_stream.release();
  glDeleteVertexArrays(1, &empty_vao);
  glDeleteSamplers(1, &repeat_sampler);
  glDeleteSamplers(1, &clamp_sampler);
  glDeleteTextures(1, &font_texture);
  shadow.release();
}

// Stops at the first failure and returns false, leaving what was already made for the destructor
// to delete.
bool Renderer::Impl::build(std::string* error) {
  namespace s = shaders;
  scene.set_up("scene", s::kSceneVertex, s::kSceneFragment, scene_features::defines);
  sky.set_up("sky", s::kSkyVertex, s::kSkyFragment, sky_features::defines);
  ui.set_up("ui", s::kUiVertex, s::kUiFragment, ui_features::defines);
  // The fullest variants now, so a fault in the sources shows at start-up.
  using namespace scene_features;
  if (!scene.build(kLit | kTextured | kCarBody | 3u << kFogShift | 3u << kShadowShift |
                       static_cast<std::uint32_t>(Projector::kMaxProjectors) << kProjectorShift,
                   error))
    return false;
  if (!depth.build("depth", s::kDepthVertex, s::kDepthFragment, error)) return false;
  if (!sky.build(sky_features::kTextured | sky_features::kHalo | sky_features::kStars, error)) return false;
  if (!sprite.build("sprite", s::kSpriteVertex, s::kSpriteFragment, error)) return false;
  if (!ui.build(2 | ui_features::kFill, error)) return false;
  if (!font.load_file(KERBSIDE_UI_FONT, error)) return false;
  glGenVertexArrays(1, &empty_vao);
  set_sprite_layout(sprite_stream);
  set_ui_layout(ui_stream);
  // Unbinds the UI vertex array so that later attribute calls cannot alter its layout.
  glBindVertexArray(0);
  repeat_sampler = make_sampler(GL_REPEAT);
  clamp_sampler = make_sampler(GL_CLAMP_TO_EDGE);
  glGenTextures(1, &font_texture);
  glBindTexture(GL_TEXTURE_2D, font_texture);
  // Allocates the atlas without pixels. It has one level only, so the linear minifying filter
  // below is needed: the default filter expects mipmaps and would leave the texture incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSide, Font::kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

namespace scene_features {
// Unpacks a variant key into the preprocessor lines for its shader. The shadow field is an index
// into kTaps, not a count: 2 gives SHADOW_TAPS 4 and 3 gives 9. The projector field is four bits
// wide, enough for kMaxProjectors (8).
std::string defines(std::uint32_t key) {
  constexpr int kTaps[] = {0, 1, 4, 9};
  std::string out;
  if (key & kLit) out += "#define LIT 1\n";
  if (key & kTextured) out += "#define TEXTURED 1\n";
  if (key & kCarBody) out += "#define CAR_BODY 1\n";
  out += "#define PROJECTORS " + std::to_string((key >> kProjectorShift) & 15u) + "\n";
  out += "#define FOG_MODE " + std::to_string((key >> kFogShift) & 3u) + "\n";
  out += "#define SHADOW_TAPS " + std::to_string(kTaps[(key >> kShadowShift) & 3u]) + "\n";
  return out;
}
}  // namespace scene_features

namespace sky_features {
std::string defines(std::uint32_t key) {
  std::string out;
  if (key & kTextured) out += "#define TEXTURED 1\n";
  if (key & kHalo) out += "#define HALO 1\n";
  if (key & kStars) out += "#define STARS 1\n";
  return out;
}
}  // namespace sky_features

namespace ui_features {
std::string defines(std::uint32_t key) {
  std::string out = "#define MODE " + std::to_string(key & kModeMask) + "\n";
  if (key & kFill) out += "#define FILL 1\n";
  return out;
}
}  // namespace ui_features

namespace {

// The shape of the main camera's viewport, which the shadow volume fits.
float main_camera_aspect(int width, int height) {
  Camera* camera = Camera::main();
  if (!camera && !Camera::all().empty()) camera = Camera::all().front();
  const float w = static_cast<float>(width) * (camera ? camera->rect.w : 1);
  const float h = static_cast<float>(height) * (camera ? camera->rect.h : 1);
  return h > 0 ? w / h : 1;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
  impl_->ready = impl_->build(error);
  return impl_->ready;
}

bool Renderer::build_every_program(std::string* error) {
  Impl& r = *impl_;
  if (!r.ready) {
    if (error) *error = "the renderer is not initialised";
    return false;
  }
  using namespace scene_features;
  for (std::uint32_t look = 0; look < 8; ++look) {  // lit, textured, car body
    for (std::uint32_t fog = 0; fog < 4; ++fog) {
      const std::uint32_t base = look | fog << kFogShift;
      // Unlit variants are built with the shadow and projector fields at 0, which leaves 16 of
      // them beside 4 * 4 * 4 * 9 = 576 lit ones.
      if (!(look & kLit)) {
        if (!r.scene.build(base, error)) return false;
        continue;
      }
      for (std::uint32_t shadow = 0; shadow < 4; ++shadow) {
        for (std::uint32_t lights = 0; lights <= static_cast<std::uint32_t>(Projector::kMaxProjectors); ++lights) {
          if (!r.scene.build(base | shadow << kShadowShift | lights << kProjectorShift, error)) return false;
        }
      }
    }
  }
  for (std::uint32_t key = 0; key < 8; ++key) {
    if (!r.sky.build(key, error)) return false;
  }
  for (std::uint32_t mode = 0; mode < 3; ++mode) {
    if (!r.ui.build(mode, error) || !r.ui.build(mode | ui_features::kFill, error)) return false;
  }
  return true;
}

// A software rasteriser compiles each program's code for the exact state it
// is drawn in the first time it meets that state, which made a scene's first
// frame three to eight times as long as the next. One frame of the scene is
// drawn while it loads instead, everything in it at once (nothing culled), one
// triangle of each mesh range, in the states the real frames will use: the
// variants are built, the textures and meshes uploaded, and the driver's code
// made; the picture is then drawn over by the first real frame.
void Renderer::prepare_scene(World& world, int width, int height) {
  Impl& r = *impl_;
  if (!r.ready) return;
  // Made once and kept for later scenes.
  if (!r.warm_picture) r.warm_picture = std::make_shared<Texture>(Texture::solid(64, 64, Color::white(), "warm-up"));
  // Makes draw_frame() take in inactive renderers and further pictures too; it must be off again
  // before a real frame.
  r.warming = true;
  draw_frame(world, width, height);
  r.warming = false;
  // The blit to the window is a draw of its own to a software renderer.
  r.target.blit_to_default(width, height);
}

void Renderer::draw_frame(World& world, int width, int height) {
  Impl& r = *impl_;
  if (!r.ready) return;
  r.stats = {};
  // Subtracted from the count at the end, so the stats show how many programs this frame had to
  // build.
  const std::size_t programs_before = r.built_programs();
  // Runs on every 120th frame, before this frame looks anything up in the cache.
  if (++r.frame_number % 120 == 0) r.cache.collect_garbage();
  r.font.begin_frame();
  if (!r.target.prepare(width, height, QualitySettings::anti_aliasing)) return;
  // The sun comes first because whether it casts shadows decides if the shadow map is drawn.
  r.find_sun(world);
  r.find_renderers(world);
  r.upload_scene_textures();
  r.upload_ui_textures(world);
  r.shadows_on = QualitySettings::shadows && r.sun.casts_shadows;
  if (r.shadows_on) r.draw_shadow_map(main_camera_aspect(width, height));
  // Inactive renderers join after the shadow pass, and their textures need a second upload because
  // the first ran without them.
  if (r.warming) {
    r.add_inactive_renderers(world);
    r.upload_scene_textures();
    r.upload_scene_pictures(world);
  }
  r.target.bind_for_drawing();
  glViewport(0, 0, width, height);
  // glClear obeys the scissor rectangle but not the viewport, so a scissor test left on would
  // clear only part of the target.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* camera : Camera::all()) r.draw_camera(world, *camera, width, height);
  // The UI goes over every camera's picture and the overlay over the UI, all before the resolve so
  // that both reach the finished frame.
  r.draw_ui(world, width, height);
  r.draw_overlay(width, height);
  r.target.resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  r.stats.programs_built = static_cast<int>(r.built_programs() - programs_before);
}

void Renderer::present(int width, int height) {
  if (impl_->ready) impl_->target.blit_to_default(width, height);
}

Texture Renderer::read_frame() const { return impl_->target.read(); }

bool Renderer::save_screenshot(const std::filesystem::path& file, std::string* error) const {
  Texture frame = read_frame();
  frame.name = file.string();
  // Encoding comes before the file is opened, so a failed encode leaves an existing file
  // untouched.
  std::vector<std::uint8_t> png = encode_png(frame, error);
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A stream that could not be opened stays failed through the write, so this test catches that
  // case too.
  if (!out) {
    if (error) *error = "cannot write the screenshot " + file.string();
    return false;
  }
  return true;
}

void Renderer::set_overlay(std::vector<std::string> lines) { impl_->overlay = std::move(lines); }
std::string Renderer::gl_renderer() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null on an error, and a std::string must not be built from null.
  return name ? name : "";
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
void Renderer::forget_texture(const Texture& texture) { impl_->cache.forget(&texture); }
Font& Renderer::font() { return impl_->font; }

}  // namespace eng
