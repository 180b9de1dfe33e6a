// The 3D part of a frame: shadow map, cameras, sky, meshes, blob shadows and
// particles.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/media/quality_settings.h"
#include "engine/media/render_settings.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/scene_pictures.h"

namespace eng {

namespace {

// The matrices go up untransposed, so Mat4 holds its columns one after another; eye_in_mesh reads
// the axes at 0, 4 and 8 by the same layout. Like the setters below it writes to the program in
// use, so p.use() has to come first.
void set_matrix(GlProgram& p, const char* name, const Mat4& m) {
  glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, m.data());
}
void set_vec3(GlProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void set_rgb(GlProgram& p, const char* name, Color c) { glUniform3f(p.uniform(name), c.r, c.g, c.b); }
void set_rgba(GlProgram& p, const char* name, Color c) { glUniform4f(p.uniform(name), c.r, c.g, c.b, c.a); }

// Alpha stays as it was: an intensity brightens the colour without changing what the alpha means.
Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// A mesh without submeshes is one range over every index, kept in `whole`.
std::span<const Submesh> submeshes_of(const Mesh& mesh, Submesh& whole) {
  // The span points into the mesh or at the caller's `whole`, so both must outlive it.
  if (!mesh.submeshes.empty()) return mesh.submeshes;
  whole = {0, static_cast<std::uint32_t>(mesh.indices.size())};
  return {&whole, 1};
}

Mat4 model_of(const Transform& t) { return model_matrix(t.position(), t.rotation(), t.lossy_scale()); }

// Leaves texture unit 1 active, so a caller that goes on to bind a picture must switch back to
// unit 0, as set_mesh_state does. Sampler 0 means no sampler object, which leaves the shadow
// texture's own filtering and compare settings in force.
void bind_shadow_map(GLuint texture) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(1, 0);
}

void draw_range(const GpuMesh& gpu, Submesh range, bool first_triangle_only = false) {
  // `range` is a copy, so the item keeps its full count; an empty range stays empty.
  if (first_triangle_only) range.index_count = std::min<std::uint32_t>(range.index_count, 3);
  glBindVertexArray(gpu.vao);
  // GL takes the start in bytes while first_index counts indices: index 300 of 32-bit indices
  // starts at byte 1200.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.index_count), GL_UNSIGNED_INT,
                 buffer_offset(static_cast<std::size_t>(range.first_index) * sizeof(std::uint32_t)));
}

}  // namespace

void Renderer::Impl::find_sun(World& world) {
  // Starting from the defaults matters when no directional light is on: the scene then gets a
  // black sun pointing down that casts nothing, instead of last frame's.
  sun = {};
  for (Light* light : world.find_all<Light>()) {
    if (!light->is_active_and_enabled() || light->type != LightType::directional) continue;
    sun.direction = light->transform().forward().normalized();
    sun.color = scaled(light->color, light->intensity);
    sun.casts_shadows = light->casts_shadows;
    // The first enabled directional light found wins; later ones have no effect.
    return;
  }
}

void Renderer::Impl::find_renderers(World& world) {
  renderers.clear();
  // The poses of the last call become last_models and the older map is emptied for reuse. A
  // renderer that was skipped last time has no entry there, so it counts as moved when it comes
  // back.
  std::swap(last_models, models);
  models.clear();
  for (MeshRenderer* r : world.find_all<MeshRenderer>()) {
    if (!r->is_active_and_enabled() || !r->mesh) continue;
    const GpuMesh* gpu = cache.mesh(r->mesh);
    if (!gpu) continue;
    const Mat4 model = model_of(r->transform());
    const std::uint64_t key = r->slot_id().key();
    auto last = last_models.find(key);
    // The matrices are compared exactly, so the smallest change of pose counts as movement. That
    // flag separates the still casters, which may stay in the kept shadow layer, from those drawn
    // every frame.
    renderers.push_back(
        {r, gpu, model, world_sphere(gpu->bounds, model), last == last_models.end() || last->second != model});
    models.emplace(key, model);
  }
}

// Appends to the list find_renderers filled, so it must run after it; the active ones are passed
// over because they are already there. Nothing is written to `models`, so an object switched on
// later still counts as new in its first real frame.
void Renderer::Impl::add_inactive_renderers(World& world) {
  for (MeshRenderer* r : world.find_all<MeshRenderer>(true)) {
    if (r->is_active_and_enabled() || !r->mesh) continue;
    const GpuMesh* gpu = cache.mesh(r->mesh);
    if (!gpu) continue;
    const Mat4 model = model_of(r->transform());
    renderers.push_back({r, gpu, model, world_sphere(gpu->bounds, model), true});
  }
}

void Renderer::Impl::upload_scene_pictures(World& world) {
  for (ScenePictures* list : world.find_all<ScenePictures>(true)) {
    // The call is made for the upload it causes; the returned name is not needed here.
    for (const auto& picture : list->pictures) cache.texture(picture);
    for (const auto& m : list->materials) {
      if (m) cache.texture(m->main_texture());
    }
  }
}

void Renderer::Impl::upload_scene_textures() {
  for (const FrameRenderer& f : renderers) {
    for (const auto& m : f.renderer->materials) {
      if (m) cache.texture(m->main_texture());
    }
  }
  if (RenderSettings::skybox) cache.texture(RenderSettings::skybox->main_texture());
}

void Renderer::Impl::draw_camera(World& world, Camera& camera, int width, int height) {
  const ViewportRect& vr = camera.rect;
  // Both edges are rounded and the size is their difference, so neighbouring viewports meet
  // without a gap or overlap. At a width of 1001, a left half ends at 501 (500.5 rounded up), and
  // a right half starts at 501 and is 500 wide.
  int x = static_cast<int>(std::lround(std::clamp(vr.x, 0.0f, 1.0f) * static_cast<float>(width)));
  int y = static_cast<int>(std::lround(std::clamp(vr.y, 0.0f, 1.0f) * static_cast<float>(height)));
  int w = static_cast<int>(std::lround(std::clamp(vr.x + vr.w, 0.0f, 1.0f) * static_cast<float>(width))) - x;
  int h = static_cast<int>(std::lround(std::clamp(vr.y + vr.h, 0.0f, 1.0f) * static_cast<float>(height))) - y;
  // A viewport without a pixel is dropped before anything is counted, and before its height
  // divides the aspect ratio below.
  if (w <= 0 || h <= 0) return;
  ++stats.cameras;
  glViewport(x, y, w, h);
  // glClear ignores the viewport and obeys only the scissor box; without it each camera would wipe
  // out the pictures of those drawn before it.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  Color clear = camera.clear_color;
  glClearColor(clear.r, clear.g, clear.b, 1);
  // The depth clear obeys the depth mask too, so a mask left off by an earlier pass would keep the
  // old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Transform& t = camera.transform();
  Quat rotation = t.rotation();
  Vec3 eye = t.position();
  Mat4 projection = camera.projection_matrix(static_cast<float>(w) / static_cast<float>(h));
  Mat4 view_proj = multiply(projection, view_matrix(eye, rotation));
  // The sky goes in after the opaque meshes, at the far plane, so only the
  // pixels they left uncovered pay for it.
  draw_meshes(world, view_proj, eye, camera.invert_culling, [&] {
    if (RenderSettings::skybox) draw_sky(projection, rotation);
  });
  // Blob shadows stand in for the shadow map, so exactly one of the two appears. They need the
  // finished depth of the opaque meshes, as do the particles after them.
  if (!shadows_on) draw_blob_shadows(world, view_proj);
  draw_particles(world, view_proj, rotation);
  draw_camera_canvases(world, camera, view_proj);
  // The scissor box belongs to this camera; left on, it would cut whatever is drawn next to this
  // viewport.
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Impl::draw_sky(const Mat4& projection, Quat rotation) {
  const Material& m = *RenderSettings::skybox;
  const Color halo = m.has_color("_SunHalo") ? m.get_color("_SunHalo") : Color::clear();
  const Color stars = m.has_color("_Stars") ? m.get_color("_Stars") : Color::clear();
  const GLuint tex = cache.texture(m.main_texture());
  using namespace sky_features;
  // Only the features the material shows enter the key: an alpha of 0 in the halo or the stars, or
  // a missing property, leaves its bit out. A panorama with stars and no halo is 1 | 4 = 5.
  const std::uint32_t key = (tex ? kTextured : 0) | (halo.a > 0 ? kHalo : 0) | (stars.a > 0 ? kStars : 0);
  // A mood brings the halo or the stars in or out.
  if (warming) {
    // The material's own key is skipped in the loop and drawn last, so the picture ends with its
    // real sky. For key 5 the loop draws 1, 3 and 7, and then 5 follows. Each draw passes the
    // depth test over the one before, because LEQUAL accepts an equal depth.
    for (std::uint32_t other : {0u, kHalo, kStars, kHalo | kStars}) {
      if ((key & ~kTextured) != other) draw_sky_variant((tex ? kTextured : 0) | other, projection, rotation, tex);
    }
  }
  draw_sky_variant(key, projection, rotation, tex);
}

void Renderer::Impl::draw_sky_variant(std::uint32_t key, const Mat4& projection, Quat rotation, GLuint tex) {
  const Material& m = *RenderSettings::skybox;
  // "_SkyTint" goes before "_Color", and a plain blue serves when neither is set. From that blue
  // (0.35, 0.55, 0.85) the horizon becomes about (0.71, 0.80, 0.93), 55% of the way to white, and
  // the ground (0.14, 0.22, 0.34), 60% of the way to black.
  Color top = m.has_color("_SkyTint") ? m.get_color("_SkyTint")
                                      : (m.has_color("_Color") ? m.color() : Color{0.35f, 0.55f, 0.85f, 1});
  Color horizon = m.has_color("_HorizonColor") ? m.get_color("_HorizonColor") : lerp(top, Color::white(), 0.55f);
  Color ground = m.has_color("_GroundColor") ? m.get_color("_GroundColor") : lerp(top, Color::black(), 0.6f);
  const Color halo = m.has_color("_SunHalo") ? m.get_color("_SunHalo") : Color::clear();
  const Color stars = m.has_color("_Stars") ? m.get_color("_Stars") : Color::clear();
  ProgramVariants::Variant* variant = sky.get(key);
  if (!variant) return;
  GlProgram& p = variant->program;
  p.use();
  // The view is built with the eye at the origin, so the inverse turns a screen position into a
  // pure direction: the sky turns with the camera but never shifts as it travels.
  set_matrix(p, "u_inverse_view_proj", inverse(multiply(projection, view_matrix({}, rotation))));
  set_rgba(p, "u_top", top);
  set_rgba(p, "u_horizon", horizon);
  set_rgba(p, "u_ground", ground);
  // sun.direction is the way the light travels; the shader gets the way back toward the sun.
  set_vec3(p, "u_to_sun", sun.direction * -1.0f);
  set_rgb(p, "u_sun_color", sun.color);
  set_rgba(p, "u_halo", halo);
  set_rgba(p, "u_stars", stars);
  glUniform1i(p.uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindSampler(0, repeat_sampler);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // the triangle lies at the far plane: only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // A core profile context refuses to draw without a vertex array bound, even when no vertex
  // buffer is read.
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats.draw_calls;
}

namespace {

// Opaque items go nearest first so that what they hide fails the depth test
// before it is shaded. An item is ranked by the far side of its bounds: a
// small thing by about its own distance, and the ground or a whole road, which
// reach far past everything standing on them, after what stands on them.
float far_side(const Sphere& s, Vec3 eye) { return distance(s.center, eye) + s.radius; }

// Where the eye is in a mesh's own frame, when the faces the renderer culls
// there are the insides (not for a mirrored model or a camera that swaps the
// front faces).
std::optional<Vec3> eye_in_mesh(const Mat4& model, Vec3 eye, bool invert_culling) {
  // x, y and z are the model's axes in the world. Their triple product is the signed volume the
  // model gives a unit cube: a scale of (-1, 1, 1) makes it negative, which turns the winding
  // round, and a flattened model makes it 0, for which no inverse exists. In both cases the facing
  // test is given up, and clusters are dropped only for being out of view.
  const Vec3 x{model[0], model[1], model[2]}, y{model[4], model[5], model[6]}, z{model[8], model[9], model[10]};
  if (invert_culling || dot(x, cross(y, z)) <= 0) return std::nullopt;
  return transform_point(inverse(model), eye);
}

}  // namespace

// The clusters of a big mesh's submesh that reach into view and show their
// outsides to `local_eye` (the eye in the mesh's frame; none: every one may),
// each run of neighbours in index order as one item ranked by its nearest cluster.
void Renderer::Impl::add_cluster_items(const FrameRenderer& f, const std::vector<GpuCluster>& clusters,
                                       const Frustum& view, Vec3 eye, std::optional<Vec3> local_eye, DrawItem item,
                                       std::vector<DrawItem>& out) {
  bool open = false;
  Bounds run;  // round the spheres of the run's clusters
  // Pushes a copy of `item` as the run stands. The next run then overwrites its range, distance
  // and reach, while the mesh, material and matrices stay the same for all of them.
  auto close = [&] {
    if (open) out.push_back(item);
    open = false;
  };
  for (const GpuCluster& c : clusters) {
    const Sphere s = world_sphere(c.bounds, f.model);
    // A cluster that is turned away or out of view ends the run, since its indices must not be
    // drawn along with its neighbours'.
    if ((local_eye && faces_away(c, *local_eye)) || !view.overlaps(s)) {
      close();
      continue;
    }
    const Vec3 half{s.radius, s.radius, s.radius};
    const float d = far_side(s, eye);
    // Only ranges that touch in the index buffer can share a draw call. With visible clusters at
    // indices 0-299, 300-599 and 900-1199, the first two become one item of 600 indices and the
    // third an item of its own.
    if (open && item.range.first_index + item.range.index_count == c.range.first_index) {
      item.range.index_count += c.range.index_count;
      item.distance = std::min(item.distance, d);
      // Grows the box to hold this cluster's sphere as well, so it covers the whole run.
      run = {{std::min(run.min.x, s.center.x - s.radius), std::min(run.min.y, s.center.y - s.radius),
              std::min(run.min.z, s.center.z - s.radius)},
             {std::max(run.max.x, s.center.x + s.radius), std::max(run.max.y, s.center.y + s.radius),
              std::max(run.max.z, s.center.z + s.radius)}};
    } else {
      close();
      item.range = c.range;
      item.distance = d;
      run = {s.center - half, s.center + half};
      open = true;
    }
    // The ball round the box, for the headlight test in lit_by_projectors. It errs on the large
    // side: one cluster of radius 1 gives a box of side 2 and a reach of about 1.73, so a run may
    // be lit needlessly but is not left dark.
    item.reach = {run.center(), run.size().length() * 0.5f};
  }
  // The last run has no cluster after it to end it.
  close();
}

void Renderer::Impl::collect_draw_items(const Mat4& view_proj, Vec3 eye, bool invert_culling,
                                        std::vector<DrawItem>& opaque, std::vector<DrawItem>& blended) {
  const Frustum view(view_proj);
  for (const FrameRenderer& f : renderers) {
    const MeshRenderer* r = f.renderer;
    // Besides skipping what has nothing to draw with, this keeps size() - 1 below from wrapping
    // round on an empty list.
    if (r->materials.empty()) continue;
    if (!warming && !view.overlaps(f.sphere)) {
      // Counted per camera, so one renderer out of view of two cameras adds 2.
      ++stats.culled;
      continue;
    }
    const Transform& t = r->transform();
    const Mat3 normal = normal_matrix(t.rotation(), t.lossy_scale());
    Submesh whole;
    std::span<const Submesh> ranges = submeshes_of(*r->mesh, whole);
    // Only a mesh with clusters needs the eye in its own frame, so the matrix inverse is spared
    // for all others.
    const std::optional<Vec3> local_eye =
        f.gpu->clusters.empty() ? std::nullopt : eye_in_mesh(f.model, eye, invert_culling);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      // Submeshes beyond the last material share it: five submeshes with two materials use 0, 1,
      // 1, 1, 1. A null entry leaves its submesh undrawn.
      const Material* m = r->materials[std::min(i, r->materials.size() - 1)].get();
      if (!m) continue;
      // The margin below 1 lets an alpha that rounding left a hair short still count as opaque,
      // and so write depth and hide what is behind it.
      if (m->color().a < 0.999f) {
        blended.push_back({f.gpu, ranges[i], m, f.model, normal, distance(t.position(), eye), f.sphere});
      } else if (i < f.gpu->clusters.size() && !warming) {
        // The distance of 0 and the whole mesh's sphere are placeholders; add_cluster_items sets
        // both anew for every run it puts out.
        add_cluster_items(f, f.gpu->clusters[i], view, eye, local_eye,
                          {f.gpu, ranges[i], m, f.model, normal, 0, f.sphere}, opaque);
      } else {
        opaque.push_back({f.gpu, ranges[i], m, f.model, normal, far_side(f.sphere, eye), f.sphere});
      }
    }
  }
  // A stable sort keeps items at equal distance in the order they were found, so ties do not
  // change places from frame to frame.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  // Far to near for the blended ones, by where each stands.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// The nearest projectors light the view.
void Renderer::Impl::gather_projectors(World& world, Vec3 eye) {
  std::vector<Projector*> projectors;
  warm_lit_projectors = 0;
  // While warming, switched-off projectors are gathered too, so the pass carries the number a
  // scene could have once they are lit; warm_lit_projectors counts the ones that are lit now.
  for (Projector* p : world.find_all<Projector>(warming)) {
    const bool lit = p->is_active_and_enabled() && p->intensity > 0 && p->range > 0;
    warm_lit_projectors += lit ? 1 : 0;
    if (lit || warming) projectors.push_back(p);
  }
  std::stable_sort(projectors.begin(), projectors.end(), [eye](Projector* a, Projector* b) {
    return distance(a->transform().position(), eye) < distance(b->transform().position(), eye);
  });
  ScenePass& pass = scene_pass;
  // The list is sorted nearest first, so those beyond the limit are the farthest from the eye.
  pass.projector_count = std::min<int>(static_cast<int>(projectors.size()), Projector::kMaxProjectors);
  // These arrays run in parallel: entry i of each belongs to the same projector, with three floats
  // for position, direction and colour and two for the cone, packed as glUniform3fv and
  // glUniform2fv read them.
  pass.projector_position.clear();
  pass.projector_direction.clear();
  pass.projector_color.clear();
  pass.projector_cone.clear();
  pass.projector_range.clear();
  pass.projector_forward.clear();
  for (int i = 0; i < pass.projector_count; ++i) {
    const Projector& p = *projectors[static_cast<std::size_t>(i)];
    Vec3 a = p.transform().position(), f = p.transform().forward().normalized();
    Color c = scaled(p.color, p.intensity);
    pass.projector_position.insert(pass.projector_position.end(), {a.x, a.y, a.z});
    pass.projector_direction.insert(pass.projector_direction.end(), {f.x, f.y, f.z});
    pass.projector_color.insert(pass.projector_color.end(), {c.r, c.g, c.b});
    pass.projector_range.push_back({a, p.range});
    pass.projector_forward.push_back(f);
    // The shader gets the cosine of half the angle: 60 degrees gives cos 30, about 0.87. The upper
    // clamp of 179 keeps the half angle under 90, which lit_by_projectors relies on when it rules
    // out what lies behind a projector.
    pass.projector_cone.insert(pass.projector_cone.end(),
                               {std::cos(std::clamp(p.spot_angle, 1.0f, 179.0f) * 0.5f * kDegToRad), p.range});
  }
}

void Renderer::Impl::begin_scene_pass(World& world, const Mat4& view_proj, Vec3 eye) {
  ScenePass& pass = scene_pass;
  // A new number makes every variant's stored pass number stale, so draw_item_as sends the pass
  // uniforms again at a variant's first use. Two cameras in one frame therefore get a pass each.
  ++pass.id;
  pass.view_proj = view_proj;
  pass.eye = eye;
  gather_projectors(world, eye);
  pass.fog_mode = !RenderSettings::fog                               ? 0
                  : RenderSettings::fog_mode == FogMode::linear      ? 1
                  : RenderSettings::fog_mode == FogMode::exponential ? 2
                                                                     : 3;
  const int taps = QualitySettings::shadow_filter_taps;
  // Tap counts between the supported ones fall to the next lower: 3 gives 1, 8 gives 4, and 9 or
  // more gives 9.
  pass.shadow_taps = !shadows_on ? 0 : taps < 4 ? 1 : taps < 9 ? 4 : 9;
}

// A projector lights nothing beyond its range nor behind it (its cone is under 180 degrees).
bool Renderer::Impl::lit_by_projectors(const Sphere& reach) const {
  const ScenePass& pass = scene_pass;
  for (std::size_t i = 0; i < pass.projector_range.size(); ++i) {
    const Sphere& p = pass.projector_range[i];
    // The second test keeps a sphere that pokes in front of the plane through the projector. With
    // radius 2, a centre 1 behind passes (-1 > -2) and one 3 behind fails. The cone itself is not
    // tested, so a sphere beside the beam can still pass; that costs shading time, not
    // correctness.
    const Vec3 to = reach.center - p.center;
    if (to.length() < reach.radius + p.radius && dot(to, pass.projector_forward[i]) > -reach.radius) return true;
  }
  return false;
}

std::uint32_t Renderer::Impl::pass_shadow_bits() const {
  const int taps = scene_pass.shadow_taps;
  // Packs the taps into two bits: 4 taps become 2, shifted to 128 in the key. set_mesh_state binds
  // the shadow map under the same shadows_on that decides the taps, so a variant that samples it
  // finds one bound.
  return static_cast<std::uint32_t>(taps == 0 ? 0 : taps == 1 ? 1 : taps == 4 ? 2 : 3) << scene_features::kShadowShift;
}

std::uint32_t Renderer::Impl::scene_key_of(const DrawItem& item, GLuint texture) const {
  const Material& m = *item.material;
  using namespace scene_features;
  // The backdrop takes neither light nor fog, "Unlit" takes fog alone, and every other name takes
  // both. A lit, textured surface in linear fog with 4 shadow taps is 1 + 2 + 16 + 128 = 147; with
  // two headlights reaching it, 512 more.
  const bool background = m.shader == kBackgroundShader;
  const bool lit = !background && m.shader != "Unlit";
  std::uint32_t key = (texture ? kTextured : 0) | (m.shader == kCarBodyShader ? kCarBody : 0);
  if (!background) key |= static_cast<std::uint32_t>(scene_pass.fog_mode) << kFogShift;
  if (lit) {
    key |= kLit;
    if (scene_pass.projector_count > 0 && lit_by_projectors(item.reach))
      key |= static_cast<std::uint32_t>(scene_pass.projector_count) << kProjectorShift;
    key |= pass_shadow_bits();
  }
  return key;
}

// The per-pass uniforms, once per variant and pass.
void Renderer::Impl::set_scene_pass_uniforms(GlProgram& p) {
  const ScenePass& pass = scene_pass;
  set_matrix(p, "u_view_proj", pass.view_proj);
  set_matrix(p, "u_shadow_view_proj", shadow_view_proj);
  // `side` is 0 until a shadow map has been made, and the division must not happen then.
  const float texel = shadow.side > 0 ? 1.0f / static_cast<float>(shadow.side) : 0.0f;
  glUniform2f(p.uniform("u_shadow_texel"), texel, texel);
  set_vec3(p, "u_eye", pass.eye);
  set_vec3(p, "u_sun_direction", sun.direction);
  set_rgb(p, "u_sun_color", sun.color);
  set_rgb(p, "u_ambient", RenderSettings::ambient_light);
  set_rgb(p, "u_fog_color", RenderSettings::fog_color);
  glUniform3f(p.uniform("u_fog_params"), RenderSettings::fog_density, RenderSettings::fog_start_distance,
              RenderSettings::fog_end_distance);
  glUniform1i(p.uniform("u_texture"), 0);
  glUniform1i(p.uniform("u_shadow_map"), 1);
  const int count = pass.projector_count;
  // Without projectors the arrays are empty and there is nothing to send.
  if (count > 0) {
    glUniform3fv(p.uniform("u_projector_position"), count, pass.projector_position.data());
    glUniform3fv(p.uniform("u_projector_direction"), count, pass.projector_direction.data());
    glUniform3fv(p.uniform("u_projector_color"), count, pass.projector_color.data());
    glUniform2fv(p.uniform("u_projector_cone"), count, pass.projector_cone.data());
  }
}

void Renderer::Impl::set_mesh_state(bool invert_culling) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(invert_culling ? GL_CW : GL_CCW);
  bind_shadow_map(shadows_on ? shadow.sampled : 0);
  // bind_shadow_map left unit 1 active. draw_item_as binds pictures without choosing a unit, so
  // they would otherwise replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeat_sampler);
  // Another pass, such as the sky, may have put its own program in use since, so the next item has
  // to call use() again.
  bound_scene_program = nullptr;
}

void Renderer::Impl::draw_item(const DrawItem& item) {
  // The texture name decides the kTextured bit, so the lookup comes before the key and both agree
  // on whether there is a picture.
  const GLuint tex = cache.texture(item.material->main_texture());
  const std::uint32_t key = scene_key_of(item, tex);
  draw_item_as(item, tex, key);
}

// Every variant a mesh may take in this pass's fog and shadows, each drawn as
// one triangle of `item`: the backdrop, unlit and lit looks, with and without
// a picture, plain or painted as a car body, the lit ones under the numbers of
// headlights a pass meets (warm_projector_counts). Whatever a scene
// shows once it runs, a car given its decal, a sign that appears, takes one of
// these.
// A mesh is lit by every projector of its pass or by none (lit_by_projectors),
// and a pass has the projectors lit then: none by day, all of the scene's once
// a night mood turns them on, those lit now, or the headlights of the one or
// two cars a race spawns once it runs. Each other number would be built the
// first time it comes up.
std::vector<int> Renderer::Impl::warm_projector_counts() const {
  const int all = scene_pass.projector_count;
  // The lit count is not limited by kMaxProjectors, hence the min. With five projectors in the
  // pass and two lit, the list 0, 1, 2, 2, 5 becomes 0, 1, 2, 5; unique drops only neighbouring
  // repeats, so the sort must come first.
  std::vector<int> counts{0, 1, 2, std::min(warm_lit_projectors, all), all};
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

void Renderer::Impl::warm_variants(const DrawItem& item) {
  using namespace scene_features;
  const std::uint32_t fog = static_cast<std::uint32_t>(scene_pass.fog_mode) << kFogShift;
  // The sun may start casting shadows only once the scene runs.
  std::vector<std::uint32_t> shadow_options{pass_shadow_bits()};
  // The setting's shadow bits are added only when they differ from the pass's own, so no variant
  // is drawn twice on their account.
  if (QualitySettings::shadows) {
    const int taps = QualitySettings::shadow_filter_taps;
    const std::uint32_t quality = static_cast<std::uint32_t>(taps < 4 ? 1 : taps < 9 ? 2 : 3) << kShadowShift;
    if (quality != shadow_options.front()) shadow_options.push_back(quality);
  }
  const GLuint stand_in = cache.texture(warm_picture);
  for (std::uint32_t look : {0u, kTextured, kCarBody, kTextured | kCarBody}) {
    if (look & kTextured) glBindTexture(GL_TEXTURE_2D, stand_in);
    const GLuint tex = (look & kTextured) ? stand_in : 0;
    // The bare look is the backdrop's key, and with fog it is the unlit one. With two shadow
    // options and four headlight counts, the four looks come to 4 × (2 + 2 × 4) = 40 draws.
    draw_item_as(item, tex, look);
    draw_item_as(item, tex, look | fog);
    for (std::uint32_t shadow_bits : shadow_options) {
      for (int count : warm_projector_counts())
        draw_item_as(item, tex, look | kLit | fog | shadow_bits | static_cast<std::uint32_t>(count) << kProjectorShift);
    }
  }
}

void Renderer::Impl::draw_item_as(const DrawItem& item, GLuint tex, std::uint32_t key) {
  const Material& m = *item.material;
  ProgramVariants::Variant* variant = scene.get(key);
  // A variant that did not build leaves the item out; the rest of the pass goes on.
  if (!variant) return;
  GlProgram& p = variant->program;
  if (&p != bound_scene_program) {
    p.use();
    bound_scene_program = &p;
  }
  // Uniform values stay with their program object, so going back to a variant later in the pass
  // needs only the per-item values below.
  if (variant->pass != scene_pass.id) {
    set_scene_pass_uniforms(p);
    variant->pass = scene_pass.id;
  }
  set_matrix(p, "u_model", item.model);
  glUniformMatrix3fv(p.uniform("u_normal_matrix"), 1, GL_FALSE, item.normal.m);
  const Color main = m.color();
  set_rgba(p, "u_color", main);
  // A car body without its own outer or inner colour takes the main colour for that zone.
  if (m.shader == kCarBodyShader) {
    set_rgba(p, "u_col_out", m.has_color("_ColOut") ? m.get_color("_ColOut") : main);
    set_rgba(p, "u_col_in", m.has_color("_ColIn") ? m.get_color("_ColIn") : main);
  }
  // With no picture the previous one stays bound, which does no harm because the key then lacks
  // kTextured.
  if (tex) glBindTexture(GL_TEXTURE_2D, tex);
  draw_range(*item.gpu, item.range, warming);
  ++stats.draw_calls;
  stats.triangles += item.range.index_count / 3;
}

void Renderer::Impl::draw_meshes(World& world, const Mat4& view_proj, Vec3 eye, bool invert_culling,
                                 const std::function<void()>& between) {
  std::vector<DrawItem> opaque, blended;
  collect_draw_items(view_proj, eye, invert_culling, opaque, blended);
  // Must come before the first draw_item: scene_key_of reads the fog, shadow taps and projectors
  // this sets.
  begin_scene_pass(world, view_proj, eye);
  set_mesh_state(invert_culling);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const DrawItem& item : opaque) draw_item(item);
  // Warmed here with blending off and again below with it on, because a driver may finish a
  // program separately for each state it is drawn in.
  if (warming && !opaque.empty()) warm_variants(opaque.front());
  if (between) {
    between();
    // The sky turns culling off and changes the program and the depth settings, so the mesh state
    // is set afresh for the blended items.
    set_mesh_state(invert_culling);
  }
  glEnable(GL_BLEND);
  // The separate alpha factors keep the picture opaque: over a cleared alpha of 1, a surface of
  // 0.3 leaves 0.3 + 0.7 = 1, where the colour's factors would leave 0.79.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut away
  // each other or the particles drawn later.
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : blended) draw_item(item);
  if (warming && !opaque.empty()) warm_variants(opaque.front());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // A mirror camera may have swapped the front faces; later passes expect the usual winding.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void Renderer::Impl::draw_blob_shadows(World& world, const Mat4& view_proj) {
  std::vector<SpriteVertex> v;
  for (BlobShadow* b : world.find_all<BlobShadow>()) {
    if (!b->is_active_and_enabled() || b->opacity <= 0) continue;
    const Transform& t = b->transform();
    // The quad lies `height` below the object, raised by 0.02 to clear the ground: an object at y
    // = 0.5 with height 0.5 gets its shadow at y = 0.02.
    Vec3 c = t.position() - Vec3{0, b->height - 0.02f, 0};
    Vec3 f = t.forward();
    // Dropping y keeps the quad level however the object tilts. An object pointing straight up or
    // down has no level heading left, and normalizing it would divide by about 0, so the world's
    // forward takes over.
    f.y = 0;
    f = f.length() > 1e-4f ? f.normalized() : Vec3::forward();
    // A quarter turn of f in the ground plane: f = (0, 0, 1) gives r = (1, 0, 0). It needs no
    // normalizing, as f is level and of length 1.
    Vec3 r{f.z, 0, -f.x};
    Vec3 hx = r * (b->size.x * 0.5f), hz = f * (b->size.y * 0.5f);
    Color col{0, 0, 0, b->opacity};
    SpriteVertex a{c - hx - hz, {0, 0}, col}, bb{c + hx - hz, {1, 0}, col}, cc{c + hx + hz, {1, 1}, col},
        d{c - hx + hz, {0, 1}, col};
    // Two triangles that share the diagonal from a to cc.
    v.insert(v.end(), {a, bb, cc, a, cc, d});
  }
  if (v.empty()) return;
  sprite.use();
  set_matrix(sprite, "u_view_proj", view_proj);
  glUniform1i(sprite.uniform("u_has_texture"), 0);
  sprite_stream.upload(v.data(), static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The alpha factors ZERO and ONE leave the picture's own alpha untouched.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the quad's depth a little toward the viewer, so it does not flicker against ground at
  // nearly the same depth.
  glPolygonOffset(-1.0f, -2.0f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  ++stats.draw_calls;
}

void Renderer::Impl::draw_particles(World& world, const Mat4& view_proj, Quat camera_rotation) {
  // Quads spanned by the camera's own right and up stand parallel to its image plane, so each
  // particle shows its full face from any angle.
  Vec3 right = camera_rotation * Vec3::right(), up = camera_rotation * Vec3::up();
  sprite.use();
  set_matrix(sprite, "u_view_proj", view_proj);
  glUniform1i(sprite.uniform("u_texture"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glActiveTexture(GL_TEXTURE0);
  // Clamping keeps filtering at a sprite's border from mixing in texels of the opposite edge, as
  // the repeat sampler would.
  glBindSampler(0, clamp_sampler);
  std::vector<SpriteVertex> v;
  for (ParticleSystem* ps : world.find_all<ParticleSystem>()) {
    if (!ps->is_active_and_enabled() || ps->particles().empty()) continue;
    v.clear();
    for (const Particle& p : ps->particles()) {
      float half = ps->size_of(p) * 0.5f;
      Color c = ps->color_of(p);
      Vec3 hx = right * half, hy = up * half;
      SpriteVertex a{p.position - hx - hy, {0, 0}, c}, b{p.position + hx - hy, {1, 0}, c},
          cc{p.position + hx + hy, {1, 1}, c}, d{p.position - hx + hy, {0, 1}, c};
      v.insert(v.end(), {a, b, cc, a, cc, d});
    }
    GLuint tex = cache.texture(ps->texture);
    // Set again for each system, since one with a picture and one without may follow each other on
    // the same program.
    glUniform1i(sprite.uniform("u_has_texture"), tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    sprite_stream.upload(v.data(), static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats.draw_calls;
    stats.particles += static_cast<int>(ps->particles().size());
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace eng
