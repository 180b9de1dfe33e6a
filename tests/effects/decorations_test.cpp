// The decorative components: animation steps, switches, gauges, gradients and
// timed effects, each by the rule a scene relies on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/effects/animation_events.h"
#include "game/effects/inert_components.h"
#include "game/effects/text_effects.h"
#include "game/effects/timed_effects.h"
#include "game/effects/ui_effects.h"
#include "game/effects/ui_switches.h"

namespace {

// The fixture gives each test its own world, in which time moves only through frame(). A check
// made right after a call, with no frame between, therefore proves that the effect came from the
// call itself and not from a later update.
class Decorations : public ::testing::Test {
 protected:
  eng::World world;
  void frame() { world.tick(1.0 / 60.0); }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 1.9 s gives 114 frames even if
  // the product falls just under 114, where a plain cast would lose one.
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  eng::GameObject& hidden(const std::string& name) {
    auto& o = world.create(name);
    o.set_active(false);
    return o;
  }
  // The controller has one looping state and no transition, so its bool drives nothing. Tests use
  // it only to read back what a component wrote.
  static std::shared_ptr<const eng::AnimatorController> with_bool(const std::string& name) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->add_bool(name);
    c->add_state({.name = "idle", .length = 1, .loop = true});
    return c;
  }
};

TEST_F(Decorations, ReverseAnimationsRunOnceAndOnlyWhileAtTheEnd) {
  auto& panel = world.create("this_panel");
  auto& next = hidden("next_panel");
  auto& a = world.create("a").add<eng::Animator>(with_bool("Reverse"));
  auto& b = world.create("b").add<eng::Animator>(with_bool("Reverse"));
  auto& reverse = world.create("reverse").add<game::ReverseAnimations>();
  reverse.thispanel = panel;
  reverse.Nexpanel = next;
  reverse.AnimationOn = {eng::Ref<eng::Animator>(a), eng::Ref<eng::Animator>(b)};

  // The 2.5 seconds that follow outlast the two-second wait, so a phase wrongly started here would
  // have shown the next panel by then.
  reverse.TurnAnimationOn();  // isEnd false: nothing
  EXPECT_FALSE(a.get_bool("Reverse"));
  run_seconds(2.5);
  EXPECT_FALSE(next.active_self());

  reverse.isEnd = true;
  reverse.TurnAnimationOn();
  EXPECT_TRUE(a.get_bool("Reverse"));
  EXPECT_TRUE(b.get_bool("Reverse"));
  // 114 frames and then 12 more bracket the wait: the panels must not have switched at 1.9 s and
  // must have switched by 2.1 s.
  run_seconds(1.9);
  EXPECT_TRUE(panel.active_self()) << "the next phase waits two seconds";
  run_seconds(0.2);
  EXPECT_FALSE(a.get_bool("Reverse"));
  EXPECT_TRUE(next.active_self());
  EXPECT_FALSE(panel.active_self());
  EXPECT_FALSE(reverse.isEnd);

  // The scene is put back by hand so that a repeat would be visible: a second pass would show the
  // next panel again and clear a's bool.
  next.set_active(false);
  a.set_bool("Reverse", true);
  reverse.NextPhase();  // a second time: nothing
  EXPECT_FALSE(next.active_self());
  EXPECT_TRUE(a.get_bool("Reverse"));
}

TEST_F(Decorations, BorderTurnsWithTheFillAndShowsItsMarkerOnlyWhenFilled) {
  auto& gauge = world.create("gauge").add<eng::Image>();
  gauge.fill_method = eng::FillMethod::radial360;
  auto& rim = world.create("rim");
  auto& marker = world.create("marker", &rim).add<eng::Image>();
  auto& b = rim.add<game::border>();
  b.fillImage = gauge;
  b.img = marker;
  struct Case {
    float fill;
    float z;
    bool shown;
  };
  // The angle is -360 degrees times the fill, so 0.25 gives -90. The empty case sits between
  // filled ones, so the marker has to go off and come back on.
  for (Case c : {Case{0.25f, -90, true}, Case{0, 0, false}, Case{0.5f, -180, true}, Case{1, -360, true}}) {
    gauge.set_fill_amount(c.fill);
    frame();
    EXPECT_EQ(marker.enabled(), c.shown) << "fill " << c.fill;
    const eng::Quat expected = eng::Quat::from_euler({0, 0, c.z});
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared. At fill 1 the expected quaternion is about -1 in w, which matches an
    // unturned rim.
    EXPECT_NEAR(std::abs(eng::dot(rim.transform().local_rotation(), expected)), 1, 1e-5f) << "fill " << c.fill;
  }
}

TEST_F(Decorations, EachTimedEffectIsShownOnceAndHiddenOnceAndEqualTimesSwitchTogether) {
  auto& light = hidden("lightpoint");
  auto& vfx = world.create("vfx").add<game::vfxcall>();
  std::vector<eng::GameObject*> effects;
  for (int i = 0; i < 3; ++i) {
    effects.push_back(&hidden("effect" + std::to_string(i)));
    vfx.vfxs.emplace_back(*effects.back());
  }
  // Each timeroff counts from the moment its effect is shown, not from the start: effect 0 is
  // visible from 1 to 1.5 s, effects 1 and 2 from 2 to 3 s.
  vfx.timeron = {1, 2, 2};
  vfx.timeroff = {0.5f, 1, 1};
  vfx.isfirst = true;
  vfx.lightpoint = light;
  std::map<int, std::vector<double>> switched;  // effect -> times it changed
  std::vector<bool> was(3, false);
  // Six seconds is twice the time the last effect needs, so an effect that came round again would
  // add further entries to its list.
  for (int f = 0; f < 6 * 60; ++f) {
    frame();
    for (int i = 0; i < 3; ++i) {
      if (effects[i]->active_self() != was[i]) switched[i].push_back(f / 60.0);
      was[i] = effects[i]->active_self();
    }
  }
  for (int i = 0; i < 3; ++i) {
    // This has to be an ASSERT, because the next checks index both entries. An effect that never
    // switched gets an empty list from the map and stops here.
    ASSERT_EQ(switched[i].size(), 2u) << "effect " << i << " shown once and hidden once";
    EXPECT_NEAR(switched[i][0], vfx.timeron[i], 0.05) << "effect " << i;
    EXPECT_NEAR(switched[i][1] - switched[i][0], vfx.timeroff[i], 0.05) << "effect " << i;
  }
  // Exact comparison of doubles works here because both lists hold the same f / 60.0 when the
  // effects switch in the same frame. One frame apart would fail.
  EXPECT_EQ(switched[1], switched[2]);
  EXPECT_TRUE(light.active_self());
}

TEST_F(Decorations, GradientSpreadsFromBottomToTopAndAFlatElementTakesTheTopColour) {
  auto& o = world.create("title");
  auto& g = o.add<game::myGradient>();
  g.topColor = {1, 0, 0, 1};
  g.bottomColor = {0, 0, 1, 1};
  auto vertex = [](float y) { return eng::UiVertex{{0, y}, {}, eng::Color::white()}; };
  // The highest vertex is in the middle of the list, so the range has to come from scanning all of
  // them. Height 20 is (20 - 10) / (30 - 10) = 0.5 of the way up, which gives half red and half
  // blue.
  std::vector<eng::UiVertex> v{vertex(10), vertex(30), vertex(20)};
  g.modify_vertex_colors(v);
  EXPECT_EQ(v[0].color, (eng::Color{0, 0, 1, 1}));
  EXPECT_EQ(v[1].color, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(v[2].color, (eng::Color{0.5f, 0, 0.5f, 1}));
  // With equal heights the same formula would divide zero by zero. A NaN channel equals nothing,
  // itself included, so the comparison below would catch it.
  std::vector<eng::UiVertex> flat{vertex(5), vertex(5)};
  g.modify_vertex_colors(flat);
  for (const eng::UiVertex& x : flat) EXPECT_EQ(x.color, g.topColor) << "no height: a defined colour, not NaN";
  std::vector<eng::UiVertex> none;
  g.modify_vertex_colors(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(Decorations, GradientOverATextKeepsTheFadeOfTheCanvasGroupAbove) {
  auto& canvas = eng::ui::canvas(world);
  auto& group = canvas.add<eng::CanvasGroup>();
  group.alpha = 0.5f;
  eng::Text& title = eng::ui::text(canvas, "title", "KERBSIDE", eng::ui::Anchors::center(), {}, {400, 100});
  auto& g = title.game_object().add<game::myGradient>();
  g.topColor = {1, 1, 0, 1};
  g.bottomColor = {1, 0.5f, 0, 1};
  std::vector<eng::UiVertex> v = title.build_vertices();
  ASSERT_EQ(v.size(), 4u);
  // The gradient's own alpha is 1 and the group's is 0.5, so 0.5 must come out. A gradient that
  // replaced the whole vertex colour would give 1 and leave the title opaque in a fading canvas.
  EXPECT_EQ(v[0].color, (eng::Color{1, 0.5f, 0, 0.5f}));  // bottom-left
  EXPECT_EQ(v[2].color, (eng::Color{1, 1, 0, 0.5f}));     // top-right
  g.set_enabled(false);
  EXPECT_EQ(title.build_vertices()[0].color, (eng::Color{1, 1, 1, 0.5f}));
}

TEST_F(Decorations, TransparencyFollowsTheTextsOpacityInBlue) {
  auto& label = world.create("label").add<eng::Text>("READY");
  auto& backing = world.create("backing");
  auto& image = backing.add<eng::Image>();
  // myimage refers to the text whose opacity is read. The image that gets coloured is the one on
  // the component's own object.
  backing.add<game::settransparency>().myimage = label;
  for (float a : {1.0f, 0.4f, 0.0f}) {
    label.color.a = a;
    frame();
    EXPECT_EQ(image.color, (eng::Color{0, 0, 1, a}));
  }
}

TEST_F(Decorations, RaycastsReachAnElementOnlyWhileItIsActive) {
  auto& o = world.create("button");
  auto& filter = o.add<game::IgnoreUiRaycastWhenInactive>();
  EXPECT_TRUE(filter.is_raycast_location_valid({1, 1}));
  // No frame runs before the next query, so the answer has to come from the object's present state
  // and not from a value stored at the last update.
  o.set_active(false);
  EXPECT_FALSE(filter.is_raycast_location_valid({1, 1}));
}

TEST_F(Decorations, TimedSwitchesShowAfterTheirDelays) {
  auto& first = hidden("first_animation");
  auto& starter = world.create("starter");
  // The reference is set in the callback given to add, so it is in place before the first frame
  // runs.
  starter.add<game::SetFirstAnimation>([&](game::SetFirstAnimation& s) { s.firstanimation = first; });
  auto& fireworks = hidden("fireworks");
  world.create("show").add<game::Pyrotechnic_Firework>([&](auto& p) { p.FireworkFX = fireworks; });
  auto& toast = world.create("toast");
  toast.add<game::disbaleimage>();
  frame();
  EXPECT_TRUE(fireworks.active_self()) << "fireworks go off when it starts";
  // Counting from the start, the object is still hidden after 7 frames (about 0.12 s) and shown by
  // frame 19 (about 0.32 s).
  run_seconds(0.1);
  EXPECT_FALSE(first.active_self());
  run_seconds(0.2);
  EXPECT_TRUE(first.active_self());
  run_seconds(1.5);
  EXPECT_TRUE(toast.active_self());
  // By now 109 frames have passed. If the old countdown went on, it would end 11 frames later and
  // the check after the next 1.5 s would fail. A fresh one leaves the toast up at 90 frames and
  // gone by 126.
  toast.set_active(false);
  toast.set_active(true);  // shown again: the two seconds start again
  run_seconds(1.5);
  EXPECT_TRUE(toast.active_self());
  run_seconds(0.6);
  EXPECT_FALSE(toast.active_self());
}

TEST_F(Decorations, SwitchesShowHideAndEnableWhatTheyName) {
  auto& target = hidden("target");
  auto& o = world.create("switches");
  auto& text = o.add<game::SetText>();
  text.textofimage = target;
  text.settext();
  EXPECT_TRUE(target.active_self());
  auto& open = o.add<game::openit>();
  open.childs = target;
  open.close();
  EXPECT_FALSE(target.active_self());
  open.open();
  EXPECT_TRUE(target.active_self());
  // Hidden again, since the object is already active and activepanel would otherwise have nothing
  // to show.
  target.set_active(false);
  auto& p = o.add<game::setpanel>();
  p.panel = target;
  p.activepanel();
  EXPECT_TRUE(target.active_self());

  auto& bar_parent = world.create("bar_parent");
  auto& canvas_anim = world.create("canvas").add<eng::Animator>(with_bool("x"));
  // Animators here start disabled so that enabling them is a visible change.
  canvas_anim.set_enabled(false);
  auto& bar = o.add<game::barset>();
  bar.parent = bar_parent;
  bar.anim = canvas_anim;
  bar.setcanvason();
  EXPECT_TRUE(canvas_anim.enabled());
  EXPECT_FALSE(bar_parent.active_self());

  auto& render = hidden("canvas_render");
  auto& render_anim = render.add<eng::Animator>(with_bool("x"));
  render_anim.set_enabled(false);
  auto& starter = o.add<game::animation_start>();
  starter.canavas_render = render;
  starter.start_canvas();  // not the last link
  EXPECT_FALSE(render.active_self());
  starter.isend = true;
  starter.start_canvas();
  EXPECT_TRUE(render.active_self());
  EXPECT_TRUE(render_anim.enabled());

  // This component belongs to no object, so its call has only the panel reference to work with.
  // Once that panel is destroyed, the call must return without touching it.
  game::setpanel lost;
  lost.panel = &world.create("gone");
  world.destroy(*lost.panel.get());
  frame();
  lost.activepanel();  // a lost reference is skipped
}

TEST_F(Decorations, FadeHandsOverFromItsOwnCameraToTheGameplayCamera) {
  auto& fade = hidden("fade");
  auto& gameplay = hidden("gameplay_camera");
  auto& cinematic = world.create("cinematic_camera");
  auto& cam = cinematic.add<eng::Camera>();
  auto& af = cinematic.add<game::activefade>();
  af.fade = fade;
  af.cameragameplay = gameplay;
  // The component sits on the very object it deactivates, so the fade, the gameplay camera and its
  // own camera must all be switched within this one call. No frame is run to finish the work.
  af.activefadeobj();
  EXPECT_TRUE(fade.active_self());
  EXPECT_TRUE(gameplay.active_self());
  EXPECT_FALSE(cam.enabled());
  EXPECT_FALSE(cinematic.active_self());
}

TEST_F(Decorations, BlinkIsOnUntilTheComponentIsDisabled) {
  auto& anim = world.create("sign").add<eng::Animator>(with_bool("blink"));
  auto& blink = anim.game_object().add<game::setblink>();
  blink.anim = anim;
  blink.blinkit();
  EXPECT_TRUE(anim.get_bool("blink"));
  // Disabling must clear the bool at once, as no update follows; otherwise the sign would be left
  // blinking with nothing to stop it.
  blink.set_enabled(false);
  EXPECT_FALSE(anim.get_bool("blink"));
}

TEST_F(Decorations, TurnOnShowsItsObjectForThePlayersCarOnly) {
  auto& sign = hidden("sign");
  auto& trigger = world.create("trigger").add<game::TurnOn>();
  trigger.obj = sign;
  auto& other = world.create("truck");
  auto& car = world.create("car");
  car.set_tag("Player");
  // Only the car's root carries the tag. The wheel that touches the trigger has none, so the check
  // must look at the contact's root object.
  auto& wheel = world.create("wheel", &car);
  eng::Contact c;
  c.other_object = other;
  c.other_root = other;
  trigger.on_trigger_enter(c);
  EXPECT_FALSE(sign.active_self());
  c.other_object = wheel;
  c.other_root = car;
  trigger.on_trigger_enter(c);
  EXPECT_TRUE(sign.active_self());
}

TEST_F(Decorations, AnimationEventsActOnlyWhereTheirFlagsSayAndPlayTheTitleSound) {
  auto& a = hidden("a");
  auto& b = hidden("b");
  auto& tick = hidden("tick");
  auto& o = world.create("title");
  auto& sound = o.add<eng::AudioSource>();
  // With play on awake off, a playing source can only be the work of startsound().
  sound.play_on_awake = false;
  sound.clip = std::make_shared<eng::AudioClip>();
  auto& ev = o.add<game::AnimationEvents>();
  ev.AnimationEventson = a;
  ev.AnimationEventson1 = b;
  ev.checkboxtick = tick;
  ev.twoobjs();
  ev.checkbox();
  ev.startsound();
  EXPECT_FALSE(a.active_self());
  EXPECT_FALSE(tick.active_self());
  EXPECT_FALSE(sound.is_playing());
  ev.isline = ev.ischeck = ev.istitle = true;
  ev.twoobjs();
  EXPECT_TRUE(a.active_self() && b.active_self());
  ev.checkbox();
  EXPECT_TRUE(tick.active_self());
  // Hidden again so that Animationevent() has to show it itself.
  a.set_active(false);
  ev.Animationevent();
  EXPECT_TRUE(a.active_self());
  ev.startsound();
  EXPECT_TRUE(sound.is_playing());
}

TEST_F(Decorations, LoadingLineIsOneOfTheFirstTenInBothTexts) {
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) lines.push_back("line " + std::to_string(i));
  std::map<std::string, int> seen;
  // Each run makes a new object, since a line is chosen once per component. With ten equally
  // likely lines, the chance that a given one is missing after 200 runs is 0.9 to the power 200,
  // below one in a billion.
  for (int run = 0; run < 200; ++run) {
    auto& o = world.create("loading");
    auto& l = o.add<game::LoadByAddress>([&](game::LoadByAddress& x) {
      x.synonyms = lines;
      x.success = &world.create("a", &o).add<eng::Text>();
      x.success1 = &world.create("b", &o).add<eng::Text>();
    });
    frame();
    ASSERT_EQ(l.success->text, l.success1->text);
    ++seen[l.success->text];
    world.destroy(o);
  }
  EXPECT_EQ(seen.size(), 10u) << "each of the first ten comes up, never the eleventh";
  EXPECT_EQ(seen.count("line 10"), 0u);
}

TEST_F(Decorations, FadeTracksSetAGraphicsAndACanvasGroupsOpacity) {
  // The tracks below find their properties by these registered names. An empty path means the
  // animator's own object, and "label" means its child of that name.
  game::register_alpha_properties();
  auto c = std::make_shared<eng::AnimatorController>();
  c->add_state(
      {.name = "fade",
       .length = 1,
       .tracks = {{"", "group_alpha", {{0, 1.0f}, {1, 0.0f}}}, {"label", "graphic_alpha", {{0, 0.0f}, {1, 1.0f}}}}});
  auto& panel = world.create("panel");
  auto& group = panel.add<eng::CanvasGroup>();
  auto& label = world.create("label", &panel).add<eng::Text>();
  panel.add<eng::Animator>(c);
  run_seconds(0.25);
  // The tolerance of 0.05 allows for three frames, as a one-second fade moves by 1/60 in each.
  EXPECT_NEAR(group.alpha, 0.75f, 0.05f);
  EXPECT_NEAR(label.color.a, 0.25f, 0.05f);
  // At 1.25 s the state is past its end and must hold its last keys; a looping one would be back
  // near 0.75 and 0.25.
  run_seconds(1);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_FLOAT_EQ(label.color.a, 1);
}

TEST_F(Decorations, HintTextShowsItsWholeStringWhenEnabled) {
  // The object starts hidden so that the string is set before the component is first enabled.
  // Activation alone must then find the text beside it and fill it in.
  auto& o = hidden("hint");
  auto& text = o.add<eng::Text>();
  auto& hint = o.add<game::textanimator>();
  hint.textstring = "Shift the lever to D";
  o.set_active(true);
  EXPECT_EQ(text.text, "Shift the lever to D");
  EXPECT_EQ(hint.thistext.get(), &text);
}

TEST_F(Decorations, SignFacesTheMainCameraAndGoesAwayWhenItIsMeantTo) {
  auto& cam = world.create("camera");
  cam.set_tag("MainCamera");
  cam.add<eng::Camera>();
  cam.transform().set_position({0, 0, 10});
  auto& sign = world.create("sign");
  auto& alert = sign.add<game::AlertOFF>([](game::AlertOFF& a) {
    a.isDestructable = true;
    a.DestroyAfter = 1;
  });
  frame();
  EXPECT_EQ(alert.target.get(), &cam);
  EXPECT_NEAR(eng::dot(sign.transform().forward(), {0, 0, 1}), 1, 1e-4f);
  // Moving the camera shows that the sign turns again each frame and does not keep its first
  // direction.
  cam.transform().set_position({10, 0, 0});
  frame();
  EXPECT_NEAR(eng::dot(sign.transform().forward(), {1, 0, 0}), 1, 1e-4f);
  // The sign is destroyed during the run, so it is checked through a Ref, which turns false, and
  // not through the plain reference, which must not be used afterwards.
  eng::Ref<eng::GameObject> kept(sign);
  run_seconds(1.1);
  EXPECT_FALSE(kept);

  auto& lone = world.create("lone").add<game::AlertOFF>();  // kept, no camera to face
  (void)lone;
  frame();
}

TEST(InertComponents, PointInTimeKeepsItsPose) {
  // Exact equality is right here, because the pose is only stored and nothing is computed from it.
  const game::PointInTime p({1, 2, 3}, eng::Quat::from_euler({0, 90, 0}));
  EXPECT_EQ(p.position, (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(p.rotation, eng::Quat::from_euler({0, 90, 0}));
}

}  // namespace
