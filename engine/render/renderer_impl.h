#pragma once
// Inside the renderer: its programs, buffers and the passes of a frame.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/camera.h"
#include "engine/render/culling.h"
#include "engine/render/font.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/render_math.h"
#include "engine/render/renderer.h"

namespace eng {

class Graphic;
class GameObject;
class Material;
class MeshRenderer;

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

struct UiDrawVertex {
  Vec2 position;
  Vec2 uv;
  Vec2 texcoord;
  Color color;
};

// GL takes an offset into the bound buffer where its signature says pointer.
inline const void* buffer_offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the offset is no address
}

// Consecutive UI quads drawn alike (one variant, one picture), drawn as one
// call: the quads stay in order, so the picture is the same.
struct UiBatch {
  std::uint32_t key = 0;
  GLuint texture = 0;
  bool glyphs = false;  // from the font's atlas
  std::vector<UiDrawVertex> vertices;
};

// A growable vertex buffer refilled every draw (billboards, UI quads).
struct StreamBuffer {
  GLuint vao = 0, vbo = 0;
  GLsizeiptr capacity = 0;
  void upload(const void* data, GLsizeiptr bytes);
  void release();
};

struct SunState {
  Vec3 direction{0, -1, 0};
  Color color = Color::black();
  bool casts_shadows = false;
};

// One range of a mesh with one material, as a camera's pass draws it.
struct DrawItem {
  const GpuMesh* gpu;
  Submesh range;
  const Material* material;
  Mat4 model;
  Mat3 normal;
  float distance;  // what the pass sorts by (opaque: the far side of its bounds; blended: its place)
  Sphere reach;    // round what it draws, in the world
};

// The feature bits of the scene program's variants (kSceneFragment).
namespace scene_features {
inline constexpr std::uint32_t kLit = 1, kTextured = 2, kCarBody = 4;
inline constexpr int kFogShift = 4;        // 2 bits: the fog mode, 0 none
inline constexpr int kShadowShift = 6;     // 2 bits: 0 no shadow map, 1, 2, 3 for 1, 4, 9 taps
inline constexpr int kProjectorShift = 8;  // 4 bits: how many projectors light the pass
std::string defines(std::uint32_t key);
}  // namespace scene_features

// The feature bits of the sky's variants (kSkyFragment).
namespace sky_features {
inline constexpr std::uint32_t kTextured = 1, kHalo = 2, kStars = 4;
std::string defines(std::uint32_t key);
}  // namespace sky_features

// The feature bits of the UI's variants (kUiFragment): the mode (0 colour, 1
// picture, 2 glyphs) and whether a fill cuts the quad.
namespace ui_features {
inline constexpr std::uint32_t kModeMask = 3, kFill = 4;
std::string defines(std::uint32_t key);
}  // namespace ui_features

// What one camera's pass gives every scene program it uses, once.
struct ScenePass {
  std::uint64_t id = 0;
  Mat4 view_proj;
  Vec3 eye;
  int fog_mode = 0;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
  int shadow_taps = 0;  // 0 without a shadow map this frame
  int projector_count = 0;
  std::vector<float> projector_position, projector_direction, projector_color, projector_cone;
  std::vector<Sphere> projector_range;  // round each projector, as far as it reaches
  std::vector<Vec3> projector_forward;
};

// A mesh renderer of this frame with what every pass needs of it.
struct FrameRenderer {
  const MeshRenderer* renderer;
  const GpuMesh* gpu;
  Mat4 model;
  Sphere sphere;  // in the world
  bool moved;     // its pose differs from the last frame's, or it is new
};

// A caster drawn into the kept layer of the shadow map, exactly as drawn.
struct StillCaster {
  std::shared_ptr<const Mesh> mesh;  // held, so a new mesh at the same address cannot pass for it
  std::uint64_t revision;
  Mat4 model;
  bool operator==(const StillCaster&) const = default;
};

// The sun's shadow map. Casters that stood still since the last frame are
// drawn into `still_texture`, which is kept while the volume and those casters
// stay the same; the moving ones go over a copy of it each frame.
struct ShadowMaps {
  GLuint fbo = 0, texture = 0;              // still and moving casters
  GLuint still_fbo = 0, still_texture = 0;  // still casters only
  GLuint sampled = 0;                       // the one the scene reads this frame
  int side = 0;
  // The volume: a box in light coordinates (along right, up and the light's
  // direction), reaching toward the sun far enough to hold what casts into the view.
  Vec3 right, up, direction;
  Vec3 box_min, box_max;
  bool has_volume = false;
  std::vector<StillCaster> still;  // what still_texture holds
  bool still_valid = false;

  void release();
};

struct Renderer::Impl {
  ProgramVariants scene, sky, ui;
  GlProgram depth, sprite;
  GpuCache cache;
  FrameTarget target;
  StreamBuffer sprite_stream, ui_stream;
  GLuint empty_vao = 0;
  GLuint repeat_sampler = 0, clamp_sampler = 0;
  GLuint font_texture = 0;
  ShadowMaps shadow;
  Font font;
  RenderStats stats;
  std::vector<std::string> overlay;
  bool ready = false;
  std::uint64_t frame_number = 0;
  // A frame drawn by prepare_scene: nothing is culled and each range draws
  // only its first triangle, so every variant and driver state the scene's
  // meshes need is made without paying for their pixels.
  bool warming = false;
  std::shared_ptr<Texture> warm_picture;  // bound where a variant that reads a picture is readied without one
  int warm_lit_projectors = 0;            // of the pass's projectors, those lit now

  // Per frame
  SunState sun;
  std::vector<FrameRenderer> renderers;                         // active and enabled, with a mesh on the GPU
  std::unordered_map<std::uint64_t, Mat4> last_models, models;  // by renderer, for `moved`
  bool shadows_on = false;
  Mat4 shadow_view_proj = identity_matrix();
  ScenePass scene_pass;
  const GlProgram* bound_scene_program = nullptr;  // in use since set_mesh_state
  std::uint64_t ui_pass = 0;                       // counts begin_ui calls
  UiBatch ui_batch;
  Mat4 ui_pixel_to_clip = identity_matrix();

  ~Impl();
  bool build(std::string* error);
  std::size_t built_programs() const { return scene.built_count() + sky.built_count() + ui.built_count(); }

  // scene_pass.cpp
  void find_sun(World& world);
  void find_renderers(World& world);
  // Those of the objects and components switched off now, for prepare_scene
  // (after the shadow map, which they do not cast into).
  void add_inactive_renderers(World& world);
  // The pictures every ScenePictures lists, for prepare_scene.
  void upload_scene_pictures(World& world);
  // The textures of this frame's meshes and sky, uploaded before the first
  // clear: an upload between draws makes a software renderer draw the frame so
  // far first.
  void upload_scene_textures();
  // The same for the pictures of the UI this frame shows (a countdown's next
  // digit, a panel just opened) and the glyphs of its texts.
  void upload_ui_textures(World& world);

  // shadow_pass.cpp
  void draw_shadow_map(float aspect);
  void fit_shadow_volume(float aspect);
  bool prepare_shadow_textures(int side);
  void draw_casters(const std::vector<const FrameRenderer*>& casters);
  void draw_camera(World& world, Camera& camera, int width, int height);
  void draw_sky(const Mat4& projection, Quat rotation);
  void draw_sky_variant(std::uint32_t key, const Mat4& projection, Quat rotation, GLuint texture);
  // `between` runs after the opaque meshes and before the blended ones (the sky).
  void draw_meshes(World& world, const Mat4& view_proj, Vec3 eye, bool invert_culling,
                   const std::function<void()>& between = {});
  void collect_draw_items(const Mat4& view_proj, Vec3 eye, bool invert_culling, std::vector<DrawItem>& opaque,
                          std::vector<DrawItem>& blended);
  void add_cluster_items(const FrameRenderer& f, const std::vector<GpuCluster>& clusters, const Frustum& view, Vec3 eye,
                         std::optional<Vec3> local_eye, DrawItem item, std::vector<DrawItem>& out);
  void gather_projectors(World& world, Vec3 eye);
  void begin_scene_pass(World& world, const Mat4& view_proj, Vec3 eye);
  // The variant of `item`'s material; its lit variants include the pass's
  // projectors only when one of them reaches the item.
  std::uint32_t scene_key_of(const DrawItem& item, GLuint texture) const;
  bool lit_by_projectors(const Sphere& reach) const;
  // The shadow bits of a lit variant in this pass (scene_features::kShadowShift).
  std::uint32_t pass_shadow_bits() const;
  void set_scene_pass_uniforms(GlProgram& p);
  void set_mesh_state(bool invert_culling);
  void draw_item(const DrawItem& item);
  void draw_item_as(const DrawItem& item, GLuint texture, std::uint32_t key);
  void warm_variants(const DrawItem& item);
  std::vector<int> warm_projector_counts() const;
  void draw_blob_shadows(World& world, const Mat4& view_proj);
  void draw_particles(World& world, const Mat4& view_proj, Quat camera_rotation);

  // ui_pass.cpp
  // The UI's pixels are the picture's: a canvas laid out for Input's screen
  // size fills the picture when the caller keeps the two equal. draw_ui draws
  // the overlay canvases.
  void draw_ui(World& world, int width, int height);
  // The camera canvases of `camera`, into its viewport (set) over its scene.
  void draw_camera_canvases(World& world, const Camera& camera, const Mat4& view_proj);
  void begin_ui(const Mat4& pixel_to_clip);
  void end_ui();
  void draw_tree(GameObject& object);
  void draw_graphic(const Graphic& g);
  // The UI variant of `key` in use, given this begin_ui's uniforms; null when it does not build.
  GlProgram* use_ui(std::uint32_t key);
  void draw_text_quads(const std::vector<UiDrawVertex>& vertices);
  // Adds quads to the batch, drawing the batch first when they are drawn otherwise.
  void queue_ui(std::uint32_t key, GLuint texture, bool glyphs, const std::vector<UiDrawVertex>& vertices);
  void flush_ui();
  void draw_overlay(int width, int height);
  void sync_font_texture();
};

}  // namespace eng
