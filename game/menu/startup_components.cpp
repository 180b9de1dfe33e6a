/*
 * Provides named operations that pick a loading tip, pass an intro fade along and play the logo's
 * sound. The components share no state. In a fade, img_fade_out starts the animators and swaps the
 * cameras, while nextfade switches this link off and the following one on.
 */
#include "game/menu/startup_components.h"

#include "engine/core/log.h"
#include "engine/core/object_toggles.h"
#include "engine/core/random.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {
constexpr int kTipChoices = 15;

}  // namespace

void loadingpercen::register_operations(eng::OperationTable& ops) { ops.add("_tips_set", &loadingpercen::_tips_set); }

void loadingpercen::_tips_set() {
  // The draw covers fifteen entries whatever the list's length, so a shorter list could be indexed
  // past its end. It is refused and the label keeps its text; tips after the fifteenth are not
  // drawn.
  if (_tips.size() < kTipChoices) {
    eng::log::error("loading tips on \"{}\": {} tips given, at least {} needed", game_object().path(), _tips.size(),
                    kTipChoices);
    return;
  }
  int r = eng::default_random().range_int(0, kTipChoices);
  if (eng::Text* t = tips_val.get()) t->text = _tips[static_cast<std::size_t>(r)];
}

void lateload::register_operations(eng::OperationTable& ops) {
  ops.add("img_fade_out", &lateload::img_fade_out);
  ops.add("nextfade", &lateload::nextfade);
  ops.add("sound_play", &lateload::sound_play);
}

void lateload::img_fade_out() {
  if (eng::Animator* a = cam_first.get()) a->set_enabled(true);
  if (eng::Animator* a = img.get()) a->set_enabled(true);
  if (isfirstcam) set_active(previouscam, false);
  set_active(nextcam, true);
}

void lateload::nextfade() {
  game_object().set_active(false);
  // The last link, with hasnext false, opens the car purchase screen instead of another fade.
  set_active(hasnext ? nextfadeobj : ui_car_purchase, true);
}

void lateload::sound_play() {
  if (!onetime) return;
  // Cleared before the source is looked up, so a call without a source also uses up the single
  // play.
  onetime = false;
  if (eng::AudioSource* s = cps.get()) s->play();
}

void LogoSpark::register_operations(eng::OperationTable& ops) {
  ops.add("spark_play", &LogoSpark::spark_play);
  ops.add("spark_stop", &LogoSpark::spark_stop);
}

void LogoSpark::spark_play() {
  if (eng::prefs().get_int(pref_keys::enternace_done_logo) != 1) return;
  if (eng::AudioSource* s = sound.get()) s->play();
}

void LogoSpark::spark_stop() {
  if (eng::AudioSource* s = sound.get()) s->stop();
}

}  // namespace game
