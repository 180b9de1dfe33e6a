// The least a driving frame can cost on this machine, to hold the renderer's
// frames against: a minimal OpenGL program drawing a given number of
// triangles, every one in view, lit by one sun with ambient light, in
// exponential-squared fog, shadowed through a 1024-texel shadow map read with
// 4 taps, into a 1280x720 picture that is then blitted to the window and
// swapped as the game presents it (eng::FrameTarget and eng::Window, no
// multisampling, as medium on a software renderer). One buffer, one draw in
// each pass, no culling.
//   - ReferenceFrame/triangles:N: N triangles (boxes of 12 over a ground of
//     2), each frame the shadow pass, the scene pass, the blit and the swap,
//     up to glFinish.
// Run with SDL_VIDEODRIVER=offscreen for llvmpipe without X. Reported as the
// windowed benches report (fps, p50_ms, p99_ms, cpu_ms); a scene's ratio is
// its frame at medium (render_bench, race_window_bench) over this one at the
// triangle count that scene drew.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "engine/core/math.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_math.h"
#include "engine/window/window.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kShadowSide = 1024;
constexpr int kMeasuredFrames = 300;
constexpr int kWarmUpFrames = 30;

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_light;
void main() { gl_Position = u_light * vec4(a_position, 1.0); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
uniform mat4 u_view_proj, u_light;
out vec3 v_normal, v_color, v_world;
out vec4 v_shadow;
void main() {
  v_normal = a_normal;
  v_color = a_color;
  v_world = a_position;
  v_shadow = u_light * vec4(a_position, 1.0);
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";
const char* kSceneFragment = R"(#version 330 core
in vec3 v_normal, v_color, v_world;
in vec4 v_shadow;
uniform sampler2DShadow u_shadow_map;
uniform vec3 u_sun_dir, u_sun_color, u_ambient, u_eye, u_fog_color;
uniform float u_fog_density, u_texel;
out vec4 o_color;
void main() {
  vec3 s = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  float lit = 0.0;
  lit += texture(u_shadow_map, vec3(s.xy + vec2(-0.5, -0.5) * u_texel, s.z - 0.002));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(0.5, -0.5) * u_texel, s.z - 0.002));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(-0.5, 0.5) * u_texel, s.z - 0.002));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(0.5, 0.5) * u_texel, s.z - 0.002));
  float sun = max(dot(normalize(v_normal), -u_sun_dir), 0.0) * lit * 0.25;
  vec3 color = v_color * (u_ambient + u_sun_color * sun);
  float d = length(v_world - u_eye) * u_fog_density;
  o_color = vec4(mix(u_fog_color, color, exp(-d * d)), 1.0);
}
)";

struct Vertex {
  eng::Vec3 position, normal, color;
};

void add_box(std::vector<Vertex>& out, eng::Vec3 c, eng::Vec3 half, eng::Vec3 color) {
  const eng::Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (eng::Vec3 n : normals) {
    eng::Vec3 v = std::fabs(n.y) > 0.5f ? eng::Vec3{0, 0, 1} : eng::Vec3{0, 1, 0};
    eng::Vec3 u = eng::cross(v, -n);
    auto corner = [&](float a, float b) {
      const eng::Vec3 p = n + u * a + v * b;
      return Vertex{{c.x + p.x * half.x, c.y + p.y * half.y, c.z + p.z * half.z}, n, color};
    };
    const Vertex q[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(q[i]);
  }
}

// A ground 200 m across and boxes on it in rows ahead of the camera, all in
// view: `triangles` in all (rounded to whole boxes).
std::vector<Vertex> street(int triangles) {
  std::vector<Vertex> out;
  const eng::Vec3 green{0.35f, 0.5f, 0.3f};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const float x[] = {-100, 100, 100, -100}, z[] = {-5, -5, 195, 195};
    out.push_back({{x[i], 0, z[i]}, {0, 1, 0}, green});
  }
  const int boxes = std::max(0, (triangles - 2) / 12);
  const int per_row = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(boxes) / 2)));
  const int rows = std::max(1, (boxes + per_row - 1) / per_row);
  for (int b = 0; b < boxes; ++b) {
    const int row = b / per_row, column = b % per_row;
    const float depth = 10 + static_cast<float>(row) * 170.0f / static_cast<float>(rows);
    const float place = (static_cast<float>(column) + 0.5f) / static_cast<float>(per_row) - 0.5f;
    const float across = place * 1.8f * (depth + 6);  // the view's width there
    const float h = 0.5f + static_cast<float>((b * 7) % 5) * 0.4f;
    const float side = 0.05f + 0.012f * depth;  // far ones bigger, so each covers about as many pixels
    add_box(out, {across, h, depth}, {side, h, side}, {0.6f + 0.08f * static_cast<float>(b % 5), 0.55f, 0.5f});
  }
  return out;
}

// The programs and the picture come from the game's own GlProgram and
// FrameTarget (one compiles and links, the other is the picture the game
// draws into and blits to the window); the rest is plain OpenGL.
struct Reference {
  eng::GlProgram depth_program, scene_program;
  eng::FrameTarget target;
  GLuint vao = 0, vbo = 0;
  GLuint shadow_fbo = 0, shadow_texture = 0;
  GLsizei vertices = 0;
  eng::Mat4 view_proj, light;

  bool build(int triangles, std::string* error) {
    if (!depth_program.build("reference depth", kDepthVertex, kDepthFragment, error) ||
        !scene_program.build("reference scene", kSceneVertex, kSceneFragment, error))
      return false;
    const std::vector<Vertex> v = street(triangles);
    vertices = static_cast<GLsizei>(v.size());
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(static_cast<std::size_t>(a) * sizeof(eng::Vec3)));
    }
    glGenTextures(1, &shadow_texture);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSide, kShadowSide, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
    glDrawBuffer(GL_NONE);
    const bool shadow_ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const bool frame_ok = target.prepare(kWidth, kHeight, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const eng::Vec3 eye{0, 3, -6};
    view_proj = eng::multiply(eng::perspective_matrix(60, static_cast<float>(kWidth) / kHeight, 0.3f, 400),
                              eng::view_matrix(eye, eng::Quat::from_euler({12, 0, 0})));
    const eng::Vec3 sun = eng::Vec3{0.3f, -0.8f, 0.5f}.normalized();
    light = eng::multiply(eng::orthographic_matrix(-110, 110, -110, 110, 0.1f, 600),
                          eng::view_matrix(eng::Vec3{0, 0, 95} - sun * 300, eng::Quat::look_rotation(sun)));
    scene_program.use();
    auto u = [&](const char* name) { return scene_program.uniform(name); };
    glUniformMatrix4fv(u("u_view_proj"), 1, GL_FALSE, view_proj.data());
    glUniformMatrix4fv(u("u_light"), 1, GL_FALSE, light.data());
    glUniform1i(u("u_shadow_map"), 0);
    glUniform3f(u("u_sun_dir"), sun.x, sun.y, sun.z);
    glUniform3f(u("u_sun_color"), 1.0f, 0.95f, 0.85f);
    glUniform3f(u("u_ambient"), 0.35f, 0.38f, 0.45f);
    glUniform3f(u("u_eye"), eye.x, eye.y, eye.z);
    glUniform3f(u("u_fog_color"), 0.7f, 0.75f, 0.8f);
    glUniform1f(u("u_fog_density"), 0.006f);
    glUniform1f(u("u_texel"), 1.0f / kShadowSide);
    depth_program.use();
    glUniformMatrix4fv(depth_program.uniform("u_light"), 1, GL_FALSE, light.data());
    if (!shadow_ok || !frame_ok) *error = "the driver refused the shadow map or the picture";
    return shadow_ok && frame_ok;
  }

  void release() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteFramebuffers(1, &shadow_fbo);
    glDeleteTextures(1, &shadow_texture);
  }

  // One frame as the game's window makes it: shadow map, scene, blit, swap.
  void draw(eng::Window& window) const {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(vao);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, kShadowSide, kShadowSide);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth_program.use();
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    target.bind_for_drawing();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.7f, 0.75f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    target.blit_to_default(kWidth, kHeight);
    window.swap_buffers();
  }
};

void BM_ReferenceFrame(benchmark::State& state) {
  eng::Window* window = bench::Gl::get().window.get();
  if (!window) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  Reference reference;
  std::string error;
  if (!reference.build(static_cast<int>(state.range(0)), &error)) {
    state.SkipWithError(error.c_str());
    reference.release();
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto frame = [&] {
    const auto start = Clock::now();
    reference.draw(*window);
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  std::vector<double> frames;
  const double cpu_before = bench::process_cpu_ms();
  for (auto _ : state) frames.push_back(frame());
  double total = 0;
  for (double ms : frames) total += ms;
  state.counters["cpu_ms"] = (bench::process_cpu_ms() - cpu_before) / static_cast<double>(frames.size());
  state.counters["fps"] = static_cast<double>(frames.size()) * 1000.0 / std::max(total, 1e-9);
  state.counters["p50_ms"] = bench::percentile(frames, 0.5);
  state.counters["p99_ms"] = bench::percentile(frames, 0.99);
  state.counters["triangles"] = static_cast<double>(reference.vertices / 3);
  reference.release();
}
BENCHMARK(BM_ReferenceFrame)
    ->ArgName("triangles")
    ->Arg(8000)   // the playground, career level 1's chase view
    ->Arg(13000)  // career levels 2 to 6's chase views
    ->Arg(18000)  // a parking level
    ->Arg(35000)  // render_bench's race of 40 cars
    ->Arg(70000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
