#pragma once
// A canvas: the root of a tree of UI elements.
//
// Render modes:
//   - screen_space_overlay (the default): the canvas covers the whole screen
//     (eng::Input::screen_size()) and is drawn over every camera's picture;
//   - screen_space_camera: the canvas covers its world_camera's viewport and is
//     drawn by that camera, as a plane plane_distance in front of it filling its
//     view there: only while the camera draws (an inactive or disabled camera
//     takes its canvas with it, for the eye and the pointer alike), after the
//     camera's scene, and behind whatever of the scene is nearer than the
//     plane (a plane nearer than the camera's near plane is still drawn, in
//     front of everything). Without a world_camera (or once it is gone) the canvas is an
//     overlay again.
// Its elements are laid out in canvas units: scale_factor() is the smaller of
// covered width / reference width and covered height / reference height, so the
// whole reference layout (1920x1080 by default) always fits: a wider screen
// shows more room at the sides (21:9 is 2520x1080 units), a narrower one more
// room above and below (16:10 is 1920x1200, 4:3 is 1920x1440). The canvas is
// covered size / scale_factor units large, never smaller than the reference.
//
// Draw and hit order: camera canvases first (by their camera's depth, then
// sort_order), then the overlays by sort_order (higher on top; equal orders
// keep hierarchy order); inside a canvas in hierarchy order: children over
// their parent, later siblings over earlier ones. A Canvas under another canvas
// is an ordinary element of the outer one.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Camera;
class GameObject;

enum class CanvasRenderMode { screen_space_overlay, screen_space_camera };

class Canvas : public Component {
  KB_COMPONENT(Canvas)
 public:
  Vec2 reference_resolution{1920, 1080};
  int sort_order = 0;
  CanvasRenderMode render_mode = CanvasRenderMode::screen_space_overlay;
  Ref<Camera> world_camera;
  float plane_distance = 100;  // metres in front of world_camera

  float scale_factor() const;
  // Canvas size in units (covered size / scale factor).
  Vec2 size_in_units() const;
  bool is_root_canvas() const;

  // The camera this canvas is drawn by: world_camera in camera mode, else
  // nullptr (an overlay).
  Camera* drawing_camera() const;
  // Whether it is seen at all: an overlay always, a camera canvas while its
  // camera is active and enabled.
  bool is_drawn() const;
  // What it covers, in screen pixels from the bottom-left: its camera's
  // viewport, or the whole screen.
  Vec2 pixel_origin() const;
  Vec2 pixel_size() const;
  // Where the screen pixel `p` of a camera canvas lies in the world: on the
  // plane plane_distance along the camera's forward axis, the canvas spanning
  // the camera's field of view there (the camera's own perspective; a
  // projection override is not looked at). An overlay has no place in the
  // world: the camera's position is returned.
  Vec3 world_point(Vec2 p) const;
};

// The root canvas an object is drawn on (nullptr when there is none).
Canvas* root_canvas_of(const GameObject& object);

}  // namespace eng
