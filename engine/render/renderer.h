#pragma once
// The OpenGL 3.3 renderer. It draws whatever context is current (the window's,
// or an offscreen one) and never asks how it was made.
//
// A frame (draw_frame) goes into an offscreen picture of the requested size:
//   1. the sun's shadow map, when QualitySettings::shadows is on and a
//      directional light casts shadows (else blob shadows are drawn under
//      every BlobShadow): a square of QualitySettings::shadow_map_limit texels
//      at most over the first 45 m of the main camera's view, refitted only
//      when the sun turns or the view leaves it; casters outside it, flat ones
//      and tiny ones are skipped, and the casters that stood still since the
//      last frame are kept in a layer that is only drawn again when they or
//      the volume change. The surface samples it QualitySettings::
//      shadow_filter_taps times (1, 4 or 9);
//   2. every active, enabled camera in depth order (Camera::all()): its
//      viewport is cleared to its clear colour, or shows the sky when
//      RenderSettings::skybox is set; then the mesh renderers whose bounds
//      reach into its view (of a big mesh, only its clusters that do: see
//      gpu_cache.h), opaque first, nearest far side of their bounds first (so
//      the ground and a whole road go after what stands on them), then
//      materials whose colour alpha is below 1, far to near, lit by the
//      first directional light (colour × intensity), the ambient light and up
//      to Projector::kMaxProjectors headlight projectors, in distance fog when
//      RenderSettings::fog is on; then blob shadows and particle billboards.
//      A camera's projection_override is used as given, and invert_culling
//      swaps the front faces (the mirror);
//   3. the UI of every root canvas over the whole picture, in exactly the order
//      UiEvents hit-tests it (canvas.h), one UI pixel to one pixel of the
//      picture: the UI is laid out for Input's screen size, which the caller
//      keeps equal to the size it draws at (the window front end does);
//   4. the overlay lines (the F3 figures), top-left.
// present() then shows the picture in the current default framebuffer, and
// read_frame() / save_screenshot() read it back.
//
// Material shaders: "Unlit" ignores the lights; kBackgroundShader (mesh.h) ignores
// the lights and the fog (distant scenery whose picture holds its own haze);
// kCarBodyShader paints by vertex paint zone; any other name is the standard lit
// surface. The main texture multiplies the colour. The sky material gives its
// colours as "_Color" or "_SkyTint" (overhead), "_HorizonColor" and
// "_GroundColor" (below the horizon), each derived from the overhead colour when
// missing; a main texture is an equirectangular panorama tinted by the overhead
// colour. Two optional sky properties: "_SunHalo" (rgb the glow round the
// directional light's place in the sky, a its size from 0, none, to 1, a wide
// glow; the disc itself sharpens as the size shrinks: a small one is a moon) and
// "_Stars" (rgb their colour, a how many, 0 to 1; only above the horizon).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/texture.h"

namespace eng {

class World;
class Font;

struct RenderStats {
  int cameras = 0;
  int draw_calls = 0;
  long triangles = 0;
  int ui_graphics = 0;
  int particles = 0;
  bool shadow_map = false;
  int shadow_casters = 0;              // drawn into the shadow map this frame
  bool still_shadows_redrawn = false;  // the kept layer of still casters was drawn again
  int culled = 0;                      // mesh renderers a camera skipped as out of view
  int programs_built = 0;              // program variants compiled and linked during this frame
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the programs and loads the UI font; needs a current GL 3.3 context.
  // False with *error naming what failed.
  bool init(std::string* error);
  // The mesh, sky and UI programs are built in variants, each the first time a
  // draw needs it; this builds every one now. False with *error naming the
  // first that did not build.
  bool build_every_program(std::string* error);
  // Readies what the first frames of a scene just built need: see renderer.cpp.
  void prepare_scene(World& world, int width, int height);
  void draw_frame(World& world, int width, int height);
  void present(int framebuffer_width, int framebuffer_height);
  // The last frame, bottom row first (Texture's order), opaque.
  Texture read_frame() const;
  bool save_screenshot(const std::filesystem::path& file, std::string* error) const;

  // Lines drawn over everything at the top-left; empty hides the overlay.
  void set_overlay(std::vector<std::string> lines);
  // GL_RENDERER of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string gl_renderer() const;
  const RenderStats& stats() const;
  // Drops the GPU copy of a texture whose pixels changed.
  void forget_texture(const Texture& texture);
  Font& font();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
