/*
 * Supplies shader text as constant strings, a vertex and a fragment source each for meshes, shadow
 * depth, the sky, sprites and the UI. Within a pair, an input of the fragment stage is fed by the
 * output of the same name, so the two are edited together. Macros that the strings leave undefined
 * shape the mesh, sky and UI fragment sources. GLSL rejects an undefined name in a numeric #if, so
 * SHADOW_TAPS, PROJECTORS, FOG_MODE and MODE need a value even when it is 0, placed after the
 * #version line. Uniforms are found by name and attributes by location, so changing either means
 * changing the drawing code too.
 */
#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace eng::shaders {

// Meshes: the standard lit surface, the unlit one and the two-tone car body.
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_zone;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_zone;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  v_zone = a_zone;
  gl_Position = u_view_proj * world;
}
)";

// Built in variants (ProgramVariants in gl_program.h): LIT (the sun, the
// ambient light and PROJECTORS headlights, 0 to 8; SHADOW_TAPS 0 none, 1, 4 or
// 9), TEXTURED, CAR_BODY (paint by zone) and FOG_MODE (0 none, 1 linear, 2
// exponential, 3 exponential squared).
inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_zone;
uniform vec4 u_color;
uniform vec4 u_col_out;
uniform vec4 u_col_in;
uniform sampler2D u_texture;
uniform vec3 u_sun_direction;  // the way the light travels
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec3 u_fog_params;  // density, start, end
uniform vec3 u_projector_position[8];
uniform vec3 u_projector_direction[8];
uniform vec3 u_projector_color[8];
uniform vec2 u_projector_cone[8];  // cosine of the half angle, range
// Applied per pixel rather than per vertex: a software renderer sets up each
// triangle's varyings on one thread but shades pixels on all of them.
uniform mat4 u_shadow_view_proj;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;  // one texel of the shadow map
out vec4 frag;

#if SHADOW_TAPS > 0
// 1 tap: the hardware's own 2x2 comparison; 4: four of those around the
// point; 9: a 3x3 block.
float sun_visibility() {
  vec4 shadow = u_shadow_view_proj * vec4(v_world, 1.0);
  vec3 p = shadow.xyz / shadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float z = p.z - 0.0015;
#if SHADOW_TAPS < 4
  return texture(u_shadow_map, vec3(p.xy, z));
#elif SHADOW_TAPS < 9
  vec2 o = 0.75 * u_shadow_texel;
  return 0.25 * (texture(u_shadow_map, vec3(p.xy + vec2(-o.x, -o.y), z)) +
                 texture(u_shadow_map, vec3(p.xy + vec2(o.x, -o.y), z)) +
                 texture(u_shadow_map, vec3(p.xy + vec2(-o.x, o.y), z)) +
                 texture(u_shadow_map, vec3(p.xy + vec2(o.x, o.y), z)));
#else
  vec2 texel = u_shadow_texel;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * texel, z));
  return lit / 9.0;
#endif
}
#endif

#if PROJECTORS > 0
vec3 projector_light(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < PROJECTORS; ++i) {
    vec3 to_surface = v_world - u_projector_position[i];
    float d = length(to_surface);
    if (d <= 0.0001 || d > u_projector_cone[i].y) continue;
    vec3 l = to_surface / d;
    float c = dot(l, u_projector_direction[i]);
    float edge = smoothstep(u_projector_cone[i].x, mix(u_projector_cone[i].x, 1.0, 0.3), c);
    float fall = 1.0 - d / u_projector_cone[i].y;
    // A beam skims the road it lights: a surface it reaches at a glancing angle
    // still shows a good part of it, as headlights do.
    float facing = dot(n, -l);
    if (facing <= 0.0) continue;
    sum += u_projector_color[i] * edge * fall * (0.35 + 0.65 * facing);
  }
  return sum;
}
#endif

void main() {
#ifdef CAR_BODY
  vec4 paint = v_zone > 1.5 ? u_col_in : (v_zone > 0.5 ? u_col_out : u_color);
#else
  vec4 paint = u_color;
#endif
  vec4 albedo = paint * v_color;
#ifdef TEXTURED
  vec4 t = texture(u_texture, v_uv);
#ifdef CAR_BODY
  albedo.rgb = mix(albedo.rgb, t.rgb, t.a);  // a car body's texture is its decal, laid over the paint where opaque
#else
  albedo *= t;
#endif
#endif
  vec3 rgb = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
  float sun = max(dot(n, -u_sun_direction), 0.0);
#if SHADOW_TAPS > 0
  if (sun > 0.0) sun *= sun_visibility();  // a face turned from the sun needs no shadow lookup
#endif
  vec3 light = u_ambient + u_sun_color * sun;
#if PROJECTORS > 0
  light += projector_light(n);
#endif
  rgb *= light;
#endif
#if FOG_MODE > 0
  float d = distance(v_world, u_eye);
#if FOG_MODE == 1
  float f = (u_fog_params.z - d) / max(u_fog_params.z - u_fog_params.y, 0.0001);
#elif FOG_MODE == 2
  float f = exp(-u_fog_params.x * d);
#else
  float f = exp(-(u_fog_params.x * d) * (u_fog_params.x * d));
#endif
  rgb = mix(u_fog_color, rgb, clamp(f, 0.0, 1.0));
#endif
  frag = vec4(rgb, albedo.a);
}
)";

// Position sits at location 0 just as in kSceneVertex, so a mesh's vertex array serves both
// programs and its other attributes are simply not read. For the shadow map, u_view_proj is set
// once per pass and u_model once per caster. The matrix used here must be the one kSceneFragment
// receives as u_shadow_view_proj, or shadows land away from their casters. There sun_visibility()
// maps the -1 to 1 clip range to 0 to 1 map coordinates: a point at x = -0.5 reads a quarter of
// the way across, and one outside the map's sides or past its far end counts as fully lit.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * u_model * vec4(a_position, 1.0); }
)";

// The empty body is enough because the shadow framebuffers have no colour attachment: the
// rasteriser writes the depth itself, polygon offset included. No texture is read, so a caster
// shadows with its whole triangles, even where its picture is transparent. The stored depth is
// later compared with the receiver's depth less 0.0015, and the smaller or equal one is lit. A
// surface at 0.6 that finds its own 0.6 tests 0.5985 and stays lit, while one that finds a caster
// at 0.5 is dark. Without that allowance and the offset, lit surfaces would speckle with their own
// shadow.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: one triangle over the viewport, a hair inside the
// far plane (exactly on it, a software rasteriser clips whole tiles of it away
// and the clear colour shows through).
// The way to the far plane is worked out at the corners and interpolated: it
// is linear across the screen, and a pixel then only normalises it.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_proj;  // of the view without its translation
out vec3 v_ray;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = u_inverse_view_proj * vec4(p, 1.0, 1.0);
  v_ray = far.xyz * sign(far.w);
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// Built in variants: TEXTURED (a panorama instead of the gradient), HALO and STARS.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_ground;
uniform sampler2D u_texture;  // equirectangular panorama
uniform vec3 u_to_sun;        // unit, towards the directional light
uniform vec3 u_sun_color;
uniform vec4 u_halo;   // rgb, size (above 0)
uniform vec4 u_stars;  // rgb, amount (above 0)
out vec4 frag;

#ifdef STARS
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Points of light on a grid of directions: one star in a few cells, of random
// brightness, twinkle-free so a still frame and the next agree.
vec3 stars(vec3 dir) {
  if (dir.y <= 0.0) return vec3(0.0);
  vec3 cell = floor(dir * 180.0);
  float h = hash(cell);
  if (h > u_stars.a * 0.015) return vec3(0.0);
  vec3 centre = (cell + 0.5) / 180.0;
  float d = length(dir - normalize(centre)) * 180.0;
  float bright = 0.3 + 0.7 * hash(cell + 7.0);
  return u_stars.rgb * bright * smoothstep(0.3, 0.05, d) * smoothstep(0.0, 0.15, dir.y);
}
#endif

#ifdef HALO
// The glow round the sun (or moon) and its disc.
vec3 halo(vec3 dir) {
  float c = max(dot(dir, u_to_sun), 0.0);
  float glow = pow(c, mix(400.0, 6.0, u_halo.a)) * 0.9;
  float disc = smoothstep(mix(0.99995, 0.9994, u_halo.a), 1.0, c);
  return u_halo.rgb * glow + max(u_halo.rgb, u_sun_color) * disc;
}
#endif

void main() {
  vec3 dir = normalize(v_ray);
#ifdef TEXTURED
  float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
  float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
  vec3 rgb = texture(u_texture, vec2(u, v)).rgb * u_top.rgb;
#else
  // One power for either half: a software rasteriser works out both sides of a choice.
  bool above = dir.y >= 0.0;
  float t = pow(abs(dir.y), above ? 0.6 : 0.4);
  vec3 rgb = mix(u_horizon.rgb, above ? u_top.rgb : u_ground.rgb, t);
#endif
#ifdef STARS
  rgb += stars(dir);
#endif
#ifdef HALO
  rgb += halo(dir);
#endif
  frag = vec4(rgb, 1.0);
}
)";

// Billboards and blob shadows: textured or soft round quads in the world.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The choice between picture and soft blob is a uniform tested at run time, not a built variant,
// so one program draws both. The blob needs v_uv to run from 0 to 1 across the quad: the distance
// is 0 at the centre, 1 at the middle of a side and about 1.41 in a corner. Alpha is whole up to
// 0.35 and gone from 1.0, so at uv (0.8375, 0.5), distance 0.675, half is left, and the quad's
// corners vanish. Only alpha fades; the colour keeps its strength. Discarded pixels, under about
// half a step of an 8-bit channel, write neither colour nor depth.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform int u_has_texture;
uniform sampler2D u_texture;
out vec4 frag;
void main() {
  vec4 c = v_color;
  if (u_has_texture != 0) c *= texture(u_texture, v_uv);
  else c.a *= 1.0 - smoothstep(0.35, 1.0, length(v_uv * 2.0 - 1.0));
  if (c.a <= 0.002) discard;
  frag = c;
}
)";

// The UI: quads in screen pixels; the fill is decided per pixel exactly as
// fill_covers() decides it.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_texcoord;
layout(location = 3) in vec4 a_color;
uniform mat4 u_pixel_to_clip;  // screen pixels to the screen, or onto a camera canvas's plane and through its camera
out vec2 v_uv;
out vec2 v_texcoord;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_texcoord = a_texcoord;
  v_color = a_color;
  gl_Position = u_pixel_to_clip * vec4(a_position, 0.0, 1.0);
}
)";

// Built in variants: MODE 0 colour, 1 picture, 2 glyphs (alpha in the red
// channel); FILL when a fill may cut the quad.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_fill_method;  // 1 horizontal, 2 vertical, 3 radial360
uniform int u_fill_origin;
uniform float u_fill_amount;
uniform int u_fill_clockwise;
out vec4 frag;

#ifdef FILL
bool covers(vec2 uv) {
  if (u_fill_amount >= 1.0) return true;
  if (u_fill_amount <= 0.0) return false;
  if (u_fill_method == 1) return u_fill_origin == 1 ? uv.x >= 1.0 - u_fill_amount : uv.x <= u_fill_amount;
  if (u_fill_method == 2) return u_fill_origin == 1 ? uv.y >= 1.0 - u_fill_amount : uv.y <= u_fill_amount;
  float dx = uv.x - 0.5, dy = uv.y - 0.5;
  if (dx == 0.0 && dy == 0.0) return true;
  float angle = degrees(atan(dy, dx));
  float start = u_fill_origin == 1 ? 0.0 : u_fill_origin == 2 ? 90.0 : u_fill_origin == 3 ? 180.0 : 270.0;
  float swept = u_fill_clockwise != 0 ? start - angle : angle - start;
  swept = mod(swept, 360.0);
  return swept <= u_fill_amount * 360.0;
}
#endif

void main() {
#ifdef FILL
  if (!covers(v_uv)) discard;
#endif
  vec4 c = v_color;
#if MODE == 1
  c *= texture(u_texture, v_texcoord);
#elif MODE == 2
  c.a *= texture(u_texture, v_texcoord).r;
#endif
  if (c.a <= 0.0) discard;
  frag = c;
}
)";

}  // namespace eng::shaders
