/*
 * Keeps the menu's controls in step with the state behind them. Some components copy state to the
 * screen each frame (the field's text, the slider, the loading bar); others change only when
 * started, enabled or called through an operation registered by name. References to other objects
 * are looked up at each use and skipped when they give null, so a partly wired component still
 * runs.
 */
#include "game/scenes/main_menu_widgets.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"

namespace game {

// Runs in the late update, so it shows what the frame's ordinary updates left in the field.
void FieldText::late_update() {
  const eng::InputField* f = field.get();
  eng::Text* t = shown.get();
  if (!f || !t) return;
  const bool editing = f->is_editing();
  const bool empty = f->text().empty();
  if (!editing) {
    t->text = empty ? placeholder : f->text();
  } else {
    // The caret stays lit: a blinking one would shift the centred text each
    // time it came and went. What an input method is composing shows at it.
    const std::string& s = f->text();
    // The caret is an index into the string and must not pass its end, or substr throws. With
    // "abc" and the caret at 1 this shows "a|bc", and text being composed goes just before the
    // bar.
    t->text = s.substr(0, f->caret()) + eng::Input::instance().composition() + "|" + s.substr(f->caret());
  }
  // Dimmed only for the placeholder; an empty field being edited shows its caret at full strength.
  t->color.a = empty && !editing ? 0.45f : 1.0f;
}

void SliderLook::late_update() {
  const eng::Slider* s = slider.get();
  if (!s) return;
  const float t = s->normalized_value();
  if (eng::Image* f = fill.get()) f->set_fill_amount(t);
  if (eng::GameObject* h = handle.get()) {
    // The position is measured from the track's middle: with a width of 600 a value of 0.25 puts
    // the handle at -150.
    if (auto* r = h->get<eng::RectTransform>()) r->anchored_position = {(t - 0.5f) * width, 0};
  }
}

void ChoiceHighlight::register_operations(eng::OperationTable& ops) { ops.add("select", &ChoiceHighlight::select); }

void ChoiceHighlight::select(int value) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // A choice without an entry in values stands for its own index, so values may be left empty
    // for a row numbered from 0. A value that matches nothing turns the whole row off.
    const int stands_for = i < values.size() ? values[i] : static_cast<int>(i);
    if (eng::Image* img = choices[i].get()) img->color = stands_for == value ? on : off;
  }
}

void GenderGrids::register_operations(eng::OperationTable& ops) { ops.add("show", &GenderGrids::show); }

// A number with no grid, such as -1, hides them all.
void GenderGrids::show(int gender) {
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (eng::GameObject* g = grids[i].get()) g->set_active(static_cast<int>(i) == gender);
  }
}

// Starts from zero at each opening and sets the caption at once, so the panel does not show the
// last load's text first.
void LoadingPanelLook::on_enable() {
  elapsed_ = 0;
  if (eng::Image* b = bar.get()) b->set_fill_amount(0);
  show_caption();
}

void LoadingPanelLook::update() {
  elapsed_ += world().time().delta_time;
  // The bar follows the clock, not the load's real progress: 2.5 seconds out of 5 fill half. The
  // divisor, seconds, must be above zero.
  if (eng::Image* b = bar.get()) b->set_fill_amount(elapsed_ / seconds);
  show_caption();
}

// Asked again on each update, so the caption changes if the parking load is scheduled after the
// panel opens. Without a menu it falls back to the career level.
void LoadingPanelLook::show_caption() {
  const MenuManager* menu = MenuManager::instance.get();
  const bool parking = menu && menu->is_invoking(&MenuManager::delay_loading_parking);
  if (eng::Text* c = caption.get()) {
    c->text = parking ? fmt::format("PARKING LEVEL {}", MenuManager::level_num)
                      : fmt::format("CAREER LEVEL {}", MenuManager::ai_level_no);
  }
}

void FirstRunPanel::register_operations(eng::OperationTable& ops) { ops.add("refresh", &FirstRunPanel::refresh); }

void FirstRunPanel::refresh() {
  // Only the stored value 1 counts as made; a missing or different value shows the form. One of
  // the two parts is shown and the other hidden.
  const bool made = eng::prefs().get_int(pref_keys::enter_in_game) == 1;
  if (eng::GameObject* f = profile_form.get()) f->set_active(!made);
  if (eng::GameObject* d = first_drive.get()) d->set_active(made);
}

// Reads the preferences once, so a later change of class or rank does not reach these texts. A
// licence text without a prefix shows the class alone.
void DriverMarks::start() {
  const eng::PrefStore& store = eng::prefs();
  for (std::size_t i = 0; i < licence.size(); ++i) {
    if (eng::Text* t = licence[i].get())
      t->text = (i < licence_prefix.size() ? licence_prefix[i] : "") + store.get_string(pref_keys::liscence);
  }
  if (eng::Text* t = rank.get()) t->text = "RANK  " + store.get_string(pref_keys::rank);
}

}  // namespace game
