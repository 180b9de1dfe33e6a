// The sun's shadow map: a volume fitted to the near part of what the camera
// sees, casters culled to it, and a kept layer of the casters that stood still.
#include <algorithm>
#include <cmath>

#include "engine/media/quality_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer_impl.h"

namespace eng {

namespace {

// How far from the camera shadows are drawn (metres); past it the sun lights all.
constexpr float kShadowDistance = 45;
// How far toward the sun, beyond the view, casters are looked for (metres).
constexpr float kCasterReach = 80;
// A refitted volume is this much wider than the view on each side (share of
// its size), so the camera can move and turn a little before the next refit.
constexpr float kVolumeMargin = 0.15f;
// Casters lower than this (road markings, decals) or smaller across than this
// leave no shadow worth a texel.
constexpr float kFlatCaster = 0.05f;
constexpr float kTinyCaster = 0.15f;

Vec3 light_coordinates(const ShadowMaps& s, Vec3 p) { return {dot(p, s.right), dot(p, s.up), dot(p, s.direction)}; }

bool inside(Vec3 lo, Vec3 hi, Vec3 box_min, Vec3 box_max) {
  return lo.x >= box_min.x && lo.y >= box_min.y && lo.z >= box_min.z && hi.x <= box_max.x && hi.y <= box_max.y &&
         hi.z <= box_max.z;
}

int shadow_side() {
  int limit = std::clamp(QualitySettings::shadow_map_limit, 256, 4096), side = 256;
  while (side * 2 <= limit) side *= 2;
  return side;
}

GLuint make_depth_texture(int side) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return t;
}

bool attach_depth(GLuint fbo, GLuint texture) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

void ShadowMaps::release() {
  glDeleteTextures(1, &texture);
  glDeleteTextures(1, &still_texture);
  glDeleteFramebuffers(1, &fbo);
  glDeleteFramebuffers(1, &still_fbo);
  *this = {};
}

bool Renderer::Impl::prepare_shadow_textures(int side) {
  if (shadow.side == side && shadow.fbo) return true;
  ShadowMaps fresh;
  fresh.side = side;
  fresh.texture = make_depth_texture(side);
  fresh.still_texture = make_depth_texture(side);
  glGenFramebuffers(1, &fresh.fbo);
  glGenFramebuffers(1, &fresh.still_fbo);
  const bool ok = attach_depth(fresh.fbo, fresh.texture) && attach_depth(fresh.still_fbo, fresh.still_texture);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadow.release();
  shadow = fresh;
  if (!ok) shadow.release();
  return ok;
}

// The volume is refitted only when the sun turned or the near part of the view
// left the last one, so a camera that moves a little keeps the kept layer.
void Renderer::Impl::fit_shadow_volume(float aspect) {
  Camera* camera = Camera::main();
  if (!camera && !Camera::all().empty()) camera = Camera::all().front();
  Vec3 eye, forward = Vec3::forward(), right = Vec3::right(), up = Vec3::up();
  float near_d = 0.3f, far_d = kShadowDistance, tan_half = std::tan(30 * kDegToRad);
  if (camera) {
    const Transform& t = camera->transform();
    eye = t.position();
    forward = t.forward(), right = t.right(), up = t.up();
    near_d = std::max(0.01f, camera->near_clip_plane);
    far_d = std::clamp(camera->far_clip_plane, near_d + 0.1f, kShadowDistance);
    tan_half = std::tan(std::clamp(camera->field_of_view, 1.0f, 170.0f) * 0.5f * kDegToRad);
  }
  const bool same_sun = shadow.has_volume && dot(shadow.direction, sun.direction) > 0.99995f;
  if (!same_sun) {
    const Quat rotation =
        Quat::look_rotation(sun.direction, std::fabs(sun.direction.y) > 0.99f ? Vec3::forward() : Vec3::up());
    shadow.direction = sun.direction;
    shadow.right = rotation * Vec3::right();
    shadow.up = rotation * Vec3::up();
  }
  constexpr float big = 1e30f;
  Vec3 lo{big, big, big}, hi{-big, -big, -big};
  for (float d : {near_d, far_d}) {
    const float h = d * tan_half, w = h * std::max(aspect, 0.01f);
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        const Vec3 p = light_coordinates(shadow, eye + forward * d + right * (sx * w) + up * (sy * h));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    }
  }
  if (same_sun && inside(lo, hi, shadow.box_min + Vec3{0, 0, kCasterReach}, shadow.box_max)) return;
  const float margin = kVolumeMargin * std::max(hi.x - lo.x, hi.y - lo.y) + 1;
  // Whole metres, so a refit moves the map's texels by whole steps.
  shadow.box_min = {std::floor(lo.x - margin), std::floor(lo.y - margin), std::floor(lo.z - margin) - kCasterReach};
  shadow.box_max = {std::ceil(hi.x + margin), std::ceil(hi.y + margin), std::ceil(hi.z + margin)};
  shadow.has_volume = true;
  shadow.still_valid = false;
}

void Renderer::Impl::draw_casters(const std::vector<const FrameRenderer*>& casters) {
  for (const FrameRenderer* c : casters) {
    glUniformMatrix4fv(depth.uniform("u_model"), 1, GL_FALSE, c->model.data());
    glBindVertexArray(c->gpu->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c->renderer->mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    ++stats.shadow_casters;
  }
}

void Renderer::Impl::draw_shadow_map(float aspect) {
  if (!prepare_shadow_textures(shadow_side())) {
    shadows_on = false;
    return;
  }
  fit_shadow_volume(aspect);
  const ShadowMaps& s = shadow;
  const Vec3 half = (s.box_max - s.box_min) * 0.5f, mid = (s.box_max + s.box_min) * 0.5f;
  const Quat rotation =
      Quat::look_rotation(s.direction, std::fabs(s.direction.y) > 0.99f ? Vec3::forward() : Vec3::up());
  const Vec3 eye = s.right * mid.x + s.up * mid.y + s.direction * s.box_min.z;
  shadow_view_proj = multiply(orthographic_matrix(-half.x, half.x, -half.y, half.y, 0, s.box_max.z - s.box_min.z),
                              view_matrix(eye, rotation));

  std::vector<const FrameRenderer*> still, moving;
  std::vector<StillCaster> still_now;
  for (const FrameRenderer& f : renderers) {
    if (!f.renderer->cast_shadows || f.sphere.radius < kTinyCaster) continue;
    if (world_height(f.gpu->bounds, f.model) < kFlatCaster) continue;
    const Vec3 c = light_coordinates(s, f.sphere.center);
    const float r = f.sphere.radius;
    if (c.x + r < s.box_min.x || c.x - r > s.box_max.x || c.y + r < s.box_min.y || c.y - r > s.box_max.y ||
        c.z + r < s.box_min.z || c.z - r > s.box_max.z)
      continue;
    if (f.moved) {
      moving.push_back(&f);
    } else {
      still.push_back(&f);
      still_now.push_back({f.renderer->mesh, f.renderer->mesh->revision, f.model});
    }
  }

  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glViewport(0, 0, s.side, s.side);
  depth.use();
  glUniformMatrix4fv(depth.uniform("u_view_proj"), 1, GL_FALSE, shadow_view_proj.data());
  if (!shadow.still_valid || still_now != shadow.still) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.still_fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_casters(still);
    shadow.still = std::move(still_now);
    shadow.still_valid = true;
    stats.still_shadows_redrawn = true;
  }
  shadow.sampled = s.still_texture;
  if (!moving.empty()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.still_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
    glBlitFramebuffer(0, 0, s.side, s.side, 0, 0, s.side, s.side, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    draw_casters(moving);
    shadow.sampled = s.texture;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats.shadow_map = true;
}

}  // namespace eng
