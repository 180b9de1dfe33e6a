#pragma once
// The first-run profile screen and the menu's entrance.
//
// Profile entry, each written at once by its own control:
//   store_text      an empty name (or one of spaces) is ignored; otherwise
//                   shown, written to "avatar_name" (clean_driver_name), "cash"
//                   1000 and "asguest" 1 (typing a name again pays 1000
//                   again), and the top bar refreshed to show them;
//   store_age       an empty age is ignored; one that is not an int
//                   (parse_age) stores nothing; otherwise "avatar_age";
//   store_character_gender  "gender" = "male", "female" or "other";
//   store_icon_*(no)        pictures 0..5 of that gender shown; "avatar_icon"
//                   = no and the continue control shown, for any no;
//   _avatar_icon(no)        the same through the stored gender (an unknown
//                   gender does nothing);
//   selected_btn_glow_*     the highlight frame moved onto the pressed control;
//   first_time_prefs        (CONTINUE) stores a name typed but not confirmed;
//                   with no stored name shows `name_needed` and writes
//                   nothing; else "loginwithoutguest" 1 and "enter_in_game"
//                   1: the next start takes the returning route.
// Entrance steps, called by the menu's entrance animation: canvas_state_0..3
// fade the menu canvas in (0, 0.2, 0.4, 0.6), canvas_state_4 shows
// `scriptable`, canvas_state_5 runs firs_session_check 0.15 s later, which
// opens the first-run panel while "racedemo" is 0 or 1, opens the garage or
// the mode panel once when a result screen asked ("garage" / "modepanel" 1,
// cleared), and makes the canvas opaque and interactive first, so that the
// request is a tap on the main panel: GARAGE for "garage"; for "modepanel",
// ONLINE when it is open (driver level 3), else DRIVE. top_bar_anim starts
// the top bar's animation; enternace_done writes "enternace_done_logo" 1.
// Camera moves: garage_out (back to the menu view, camera reset to 21 / -42 /
// 16), garage_cam_anim_off (the garage camera takes over), zero_zero.
#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

inline constexpr int kDriverPictures = 6;
inline constexpr int kStartingCash = 1000;
inline constexpr float kFirstSessionDelay = 0.15f;
inline constexpr int kNameLimit = 16;  // code points the name field takes

class MenuManager;

class Helper : public eng::Component {
  KB_COMPONENT(Helper)
 public:
  eng::Ref<eng::Text> avatar_name;
  eng::Ref<eng::Text> avatar_age;
  eng::Ref<eng::InputField> avatar_name_input;
  eng::Ref<eng::InputField> _avatar_age_input;
  eng::Ref<eng::Image> avatar_icon;
  std::array<std::shared_ptr<eng::Sprite>, kDriverPictures> males, females, others;
  static inline InstanceSlot<Helper>& instance = session_instance<Helper>();
  eng::Ref<eng::Camera> menu_garage_camera;
  eng::Ref<eng::Animator> camera_pos;
  eng::Ref<eng::Animator> top_bar;
  eng::Ref<eng::CanvasGroup> main_canvas;
  eng::Ref<eng::Animator> spinner_wheel;
  eng::Ref<eng::GameObject> scriptable;
  eng::Ref<eng::GameObject> next_to_load_guest_btn;
  eng::Ref<eng::GameObject> name_needed;  // the form's "type your name" line
  eng::Ref<eng::GameObject> glow_btn_male, glow_btn_female, glow_btn_others;
  eng::Ref<eng::Button> garage_btn, drive_btn;
  int avg = 0;

  static void register_operations(eng::OperationTable& ops);
  void store_text();
  void store_age();
  void store_cash();
  void _avatar_icon(int icon_no);
  void store_character_gender(const std::string& tex);
  void store_icon_male(int no);
  void store_icon_female(int no);
  void store_icon_other(int no);
  void selected_btn_glow_male();
  void selected_btn_glow_female();
  void selected_btn_glow_other();
  void first_time_prefs();
  void canvas_state_0() { set_canvas_alpha(0); }
  void canvas_state_1() { set_canvas_alpha(0.2f); }
  void canvas_state_2() { set_canvas_alpha(0.4f); }
  void canvas_state_3() { set_canvas_alpha(0.6f); }
  void canvas_state_4();
  void canvas_state_5();
  void firs_session_check();
  void top_bar_anim();
  void garage_out();
  void garage_cam_anim_off();
  void garge_panel_off();
  void zero_zero();
  void enternace_done();

 protected:
  void awake() override { instance = this; }

 private:
  void set_canvas_alpha(float alpha);
  void show_icon(const std::array<std::shared_ptr<eng::Sprite>, kDriverPictures>& set, int no);
  void glow_on_selected(const eng::Ref<eng::GameObject>& frame);
  void open_online_or_modes(MenuManager* menu);
};

// A typed name as stored: C0 control characters and DEL removed, and the spaces
// around it; a name of spaces is no name (empty).
std::string clean_driver_name(std::string_view typed);

}  // namespace game
