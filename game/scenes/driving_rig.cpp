/*
 * Builds the camera object and the held buttons that driving scenes share. The camera carries
 * three view components and a CameraSwitcher that lists them, with the second and third switched
 * off at the start. pedal builds on hold_button: it swaps the flat image for a painted control
 * shape when there is one, then binds the held state to a DriveButton of the given kind.
 */
#include "game/scenes/driving_rig.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/ui/image.h"
#include "game/art/art.h"
#include "game/garage/came.h"
#include "game/garage/camera_follow.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/hold_button.h"
#include "game/menu/game_sound.h"

namespace game {

eng::GameObject& driving_camera(eng::World& world) {
  auto& cam = world.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 3, -7});
  cam.add<eng::Camera>().field_of_view = 50;
  cam.add<eng::AudioListener>();  // the player hears from where the player looks
  cam.add<GameSoundLevel>();      // at the player's game-sound level
  auto& chase = cam.add<came>();
  auto& orbit = cam.add<camera_orbit>();
  orbit.distance = 8;
  orbit.isdrag = true;
  orbit.lookspeed = 3;
  auto& follow = cam.add<Camera_follow>();
  follow.offset = {0, 2.5f, -7};
  follow.followspeed = 4;
  follow.lookspeed = 6;
  auto& views = cam.add<CameraSwitcher>();
  // The order matters to callers, since views are shown by index: the replay watch bar counts on 0
  // for chase, 1 for orbit and 2 for follow.
  views.views = {eng::Ref<eng::Component>(chase), eng::Ref<eng::Component>(orbit), eng::Ref<eng::Component>(follow)};
  // The three views sit on one object and so share one transform; left on together they would
  // compete for it.
  orbit.set_enabled(false);
  follow.set_enabled(false);
  return cam;
}

HoldButton& hold_button(eng::GameObject& parent, const std::string& name, const std::string& label, eng::ui::Anchors at,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color) {
  auto& img = eng::ui::image(parent, name, at, pos, size, color);
  // The font is 40 percent of the shorter side, at most 44: a 200 by 100 button gets 40, while 160
  // by 160 would come to 64 and is held at 44.
  eng::ui::text(img.game_object(), "label", label, eng::ui::Anchors::stretch(), {}, {},
                static_cast<int>(std::min(44.0f, std::min(size.x, size.y) * 0.4f)));
  return img.game_object().add<HoldButton>();
}

eng::GameObject& pedal(eng::GameObject& parent, const std::string& name, const std::string& label,
                       eng::DriveButtonKind kind, eng::ui::Anchors at, eng::Vec2 pos, eng::Vec2 size,
                       eng::Color color) {
  // Drawn as controls: pedals with grip ridges, pads for HAND and the steering
  // chevrons (which need no label), in the menus' slate.
  const bool steering = kind == eng::DriveButtonKind::left || kind == eng::DriveButtonKind::right;
  auto& held = hold_button(parent, name, steering ? std::string() : label, at, pos, size, color);
  eng::GameObject& o = held.game_object();
  if (auto* image = o.get<eng::Image>()) {
    const art::ControlShape shape = kind == eng::DriveButtonKind::accelerator || kind == eng::DriveButtonKind::brake
                                        ? art::ControlShape::pedal
                                    : kind == eng::DriveButtonKind::left  ? art::ControlShape::left
                                    : kind == eng::DriveButtonKind::right ? art::ControlShape::right
                                                                          : art::ControlShape::pad;
    // When no picture exists under that name, the button keeps the flat colour hold_button gave
    // it.
    if (auto picture = art::texture(art::control_picture_name(shape))) {
      image->sprite = eng::Sprite::whole(picture);
      // White leaves the picture in its painted colours. The alpha is raised to at least 0.9, so
      // the default colour's 0.6 becomes 0.9.
      image->color = {1, 1, 1, std::max(color.a, 0.9f)};
    }
  }
  auto& drive = o.add<eng::DriveButton>();
  drive.kind = kind;
  bind(held, drive, &eng::DriveButton::press);
  return o;
}

}  // namespace game
