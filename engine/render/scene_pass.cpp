// The 3D part of a frame: shadow map, cameras, sky, meshes, blob shadows and
// particles.
#include <algorithm>
#include <cmath>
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

namespace eng {

namespace {

void set_matrix(GlProgram& p, const char* name, const Mat4& m) {
  glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, m.data());
}
void set_vec3(GlProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void set_rgb(GlProgram& p, const char* name, Color c) { glUniform3f(p.uniform(name), c.r, c.g, c.b); }
void set_rgba(GlProgram& p, const char* name, Color c) { glUniform4f(p.uniform(name), c.r, c.g, c.b, c.a); }

Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

struct DrawItem {
  const GpuMesh* gpu;
  Submesh range;
  const Material* material;
  Mat4 model;
  Mat3 normal;
  float distance;
};

// A mesh without submeshes is one range over every index, kept in `whole`.
std::span<const Submesh> submeshes_of(const Mesh& mesh, Submesh& whole) {
  if (!mesh.submeshes.empty()) return mesh.submeshes;
  whole = {0, static_cast<std::uint32_t>(mesh.indices.size())};
  return {&whole, 1};
}

Mat4 model_of(const Transform& t) { return model_matrix(t.position(), t.rotation(), t.lossy_scale()); }

void bind_shadow_map(GLuint texture) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(1, 0);
}

void draw_range(const GpuMesh& gpu, Submesh range) {
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(range.first_index) * sizeof(std::uint32_t)));
}

}  // namespace

void Renderer::Impl::find_sun(World& world) {
  sun = {};
  for (Light* light : world.find_all<Light>()) {
    if (!light->is_active_and_enabled() || light->type != LightType::directional) continue;
    sun.direction = light->transform().forward().normalized();
    sun.color = scaled(light->color, light->intensity);
    sun.casts_shadows = light->casts_shadows;
    return;
  }
}

void Renderer::Impl::find_renderers(World& world) {
  renderers.clear();
  std::swap(last_models, models);
  models.clear();
  for (MeshRenderer* r : world.find_all<MeshRenderer>()) {
    if (!r->is_active_and_enabled() || !r->mesh) continue;
    const GpuMesh* gpu = cache.mesh(r->mesh);
    if (!gpu) continue;
    const Mat4 model = model_of(r->transform());
    const std::uint64_t key = r->slot_id().key();
    auto last = last_models.find(key);
    renderers.push_back(
        {r, gpu, model, world_sphere(gpu->bounds, model), last == last_models.end() || last->second != model});
    models.emplace(key, model);
  }
}

void Renderer::Impl::draw_camera(World& world, Camera& camera, int width, int height) {
  const ViewportRect& vr = camera.rect;
  int x = static_cast<int>(std::lround(std::clamp(vr.x, 0.0f, 1.0f) * static_cast<float>(width)));
  int y = static_cast<int>(std::lround(std::clamp(vr.y, 0.0f, 1.0f) * static_cast<float>(height)));
  int w = static_cast<int>(std::lround(std::clamp(vr.x + vr.w, 0.0f, 1.0f) * static_cast<float>(width))) - x;
  int h = static_cast<int>(std::lround(std::clamp(vr.y + vr.h, 0.0f, 1.0f) * static_cast<float>(height))) - y;
  if (w <= 0 || h <= 0) return;
  ++stats.cameras;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  Color clear = camera.clear_color;
  glClearColor(clear.r, clear.g, clear.b, 1);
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
  if (!shadows_on) draw_blob_shadows(world, view_proj);
  draw_particles(world, view_proj, rotation);
  draw_camera_canvases(world, camera, view_proj);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Impl::draw_sky(const Mat4& projection, Quat rotation) {
  const Material& m = *RenderSettings::skybox;
  Color top = m.has_color("_SkyTint") ? m.get_color("_SkyTint")
                                      : (m.has_color("_Color") ? m.color() : Color{0.35f, 0.55f, 0.85f, 1});
  Color horizon = m.has_color("_HorizonColor") ? m.get_color("_HorizonColor") : lerp(top, Color::white(), 0.55f);
  Color ground = m.has_color("_GroundColor") ? m.get_color("_GroundColor") : lerp(top, Color::black(), 0.6f);
  sky.use();
  set_matrix(sky, "u_inverse_view_proj", inverse(multiply(projection, view_matrix({}, rotation))));
  set_rgba(sky, "u_top", top);
  set_rgba(sky, "u_horizon", horizon);
  set_rgba(sky, "u_ground", ground);
  set_vec3(sky, "u_to_sun", sun.direction * -1.0f);
  set_rgb(sky, "u_sun_color", sun.color);
  set_rgba(sky, "u_halo", m.has_color("_SunHalo") ? m.get_color("_SunHalo") : Color::clear());
  set_rgba(sky, "u_stars", m.has_color("_Stars") ? m.get_color("_Stars") : Color::clear());
  GLuint tex = cache.texture(m.main_texture());
  glUniform1i(sky.uniform("u_has_texture"), tex ? 1 : 0);
  glUniform1i(sky.uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindSampler(0, repeat_sampler);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // the triangle lies at the far plane: only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats.draw_calls;
}

void Renderer::Impl::draw_meshes(World& world, const Mat4& view_proj, Vec3 eye, bool invert_culling,
                                 const std::function<void()>& between) {
  std::vector<DrawItem> opaque, blended;
  const Frustum view(view_proj);
  for (const FrameRenderer& f : renderers) {
    const MeshRenderer* r = f.renderer;
    if (r->materials.empty()) continue;
    if (!view.overlaps(f.sphere)) {
      ++stats.culled;
      continue;
    }
    const GpuMesh* gpu = f.gpu;
    const Transform& t = r->transform();
    const Mat4& model = f.model;
    Mat3 normal = normal_matrix(t.rotation(), t.lossy_scale());
    float d = distance(t.position(), eye);
    Submesh whole;
    std::span<const Submesh> ranges = submeshes_of(*r->mesh, whole);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const Material* m = r->materials[std::min(i, r->materials.size() - 1)].get();
      if (!m) continue;
      DrawItem item{gpu, ranges[i], m, model, normal, d};
      (m->color().a < 0.999f ? blended : opaque).push_back(item);
    }
  }
  // Near to far for the opaque ones, so hidden pixels fail the depth test
  // before they are shaded; far to near for the blended ones.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::stable_sort(blended.begin(), blended.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  scene.use();
  set_matrix(scene, "u_view_proj", view_proj);
  set_matrix(scene, "u_shadow_view_proj", shadow_view_proj);
  set_vec3(scene, "u_eye", eye);
  set_vec3(scene, "u_sun_direction", sun.direction);
  set_rgb(scene, "u_sun_color", sun.color);
  set_rgb(scene, "u_ambient", RenderSettings::ambient_light);
  int fog_mode = !RenderSettings::fog                               ? 0
                 : RenderSettings::fog_mode == FogMode::linear      ? 1
                 : RenderSettings::fog_mode == FogMode::exponential ? 2
                                                                    : 3;
  glUniform1i(scene.uniform("u_fog_mode"), fog_mode);
  set_rgb(scene, "u_fog_color", RenderSettings::fog_color);
  glUniform3f(scene.uniform("u_fog_params"), RenderSettings::fog_density, RenderSettings::fog_start_distance,
              RenderSettings::fog_end_distance);
  glUniform1i(scene.uniform("u_texture"), 0);
  glUniform1i(scene.uniform("u_shadow_map"), 1);
  glUniform1i(scene.uniform("u_shadows"), shadows_on ? 1 : 0);
  glUniform1i(scene.uniform("u_shadow_taps"), std::clamp(QualitySettings::shadow_filter_taps, 1, 9));
  bind_shadow_map(shadows_on ? shadow.sampled : 0);

  // The nearest projectors light the view.
  std::vector<Projector*> projectors;
  for (Projector* p : world.find_all<Projector>()) {
    if (p->is_active_and_enabled() && p->intensity > 0 && p->range > 0) projectors.push_back(p);
  }
  std::stable_sort(projectors.begin(), projectors.end(), [eye](Projector* a, Projector* b) {
    return distance(a->transform().position(), eye) < distance(b->transform().position(), eye);
  });
  int count = std::min<int>(static_cast<int>(projectors.size()), Projector::kMaxProjectors);
  std::vector<float> pos, dir, col, cone;
  for (int i = 0; i < count; ++i) {
    const Projector& p = *projectors[static_cast<std::size_t>(i)];
    Vec3 a = p.transform().position(), f = p.transform().forward().normalized();
    Color c = scaled(p.color, p.intensity);
    pos.insert(pos.end(), {a.x, a.y, a.z});
    dir.insert(dir.end(), {f.x, f.y, f.z});
    col.insert(col.end(), {c.r, c.g, c.b});
    cone.insert(cone.end(), {std::cos(std::clamp(p.spot_angle, 1.0f, 179.0f) * 0.5f * kDegToRad), p.range});
  }
  glUniform1i(scene.uniform("u_projector_count"), count);
  if (count > 0) {
    glUniform3fv(scene.uniform("u_projector_position"), count, pos.data());
    glUniform3fv(scene.uniform("u_projector_direction"), count, dir.data());
    glUniform3fv(scene.uniform("u_projector_color"), count, col.data());
    glUniform2fv(scene.uniform("u_projector_cone"), count, cone.data());
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(invert_culling ? GL_CW : GL_CCW);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeat_sampler);
  auto draw = [&](const DrawItem& item) {
    const Material& m = *item.material;
    set_matrix(scene, "u_model", item.model);
    glUniformMatrix3fv(scene.uniform("u_normal_matrix"), 1, GL_FALSE, item.normal.m);
    Color main = m.color();
    set_rgba(scene, "u_color", main);
    bool car = m.shader == kCarBodyShader;
    glUniform1i(scene.uniform("u_car_body"), car ? 1 : 0);
    if (car) {
      set_rgba(scene, "u_col_out", m.has_color("_ColOut") ? m.get_color("_ColOut") : main);
      set_rgba(scene, "u_col_in", m.has_color("_ColIn") ? m.get_color("_ColIn") : main);
    }
    const bool background = m.shader == kBackgroundShader;
    glUniform1i(scene.uniform("u_unlit"), background || m.shader == "Unlit" ? 1 : 0);
    glUniform1i(scene.uniform("u_fogged"), background ? 0 : 1);
    GLuint tex = cache.texture(m.main_texture());
    glUniform1i(scene.uniform("u_has_texture"), tex ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    draw_range(*item.gpu, item.range);
    ++stats.draw_calls;
    stats.triangles += item.range.index_count / 3;
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const DrawItem& item : opaque) draw(item);
  if (between) {
    between();
    scene.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(invert_culling ? GL_CW : GL_CCW);
    bind_shadow_map(shadows_on ? shadow.sampled : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeat_sampler);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : blended) draw(item);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void Renderer::Impl::draw_blob_shadows(World& world, const Mat4& view_proj) {
  std::vector<SpriteVertex> v;
  for (BlobShadow* b : world.find_all<BlobShadow>()) {
    if (!b->is_active_and_enabled() || b->opacity <= 0) continue;
    const Transform& t = b->transform();
    Vec3 c = t.position() - Vec3{0, b->height - 0.02f, 0};
    Vec3 f = t.forward();
    f.y = 0;
    f = f.length() > 1e-4f ? f.normalized() : Vec3::forward();
    Vec3 r{f.z, 0, -f.x};
    Vec3 hx = r * (b->size.x * 0.5f), hz = f * (b->size.y * 0.5f);
    Color col{0, 0, 0, b->opacity};
    SpriteVertex a{c - hx - hz, {0, 0}, col}, bb{c + hx - hz, {1, 0}, col}, cc{c + hx + hz, {1, 1}, col},
        d{c - hx + hz, {0, 1}, col};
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
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  ++stats.draw_calls;
}

void Renderer::Impl::draw_particles(World& world, const Mat4& view_proj, Quat camera_rotation) {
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
