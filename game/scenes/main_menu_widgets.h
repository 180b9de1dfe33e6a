#pragma once
// Small components that give the main menu's controls their looks: the text
// an input field shows, a slider's fill and handle, the highlight of the
// chosen button of a row, the loading bar and caption of the loading panel,
// and the part of the first-run panel that is due.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

// Shows the field's text, or its placeholder (dimmed) while empty; a caret
// at its place while editing.
class FieldText : public eng::Component {
  KB_COMPONENT(FieldText)
 public:
  eng::Ref<eng::InputField> field;
  eng::Ref<eng::Text> shown;
  std::string placeholder;

 protected:
  void late_update() override;
};

// A slider's fill (horizontal fill amount) and handle follow its value.
class SliderLook : public eng::Component {
  KB_COMPONENT(SliderLook)
 public:
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Image> fill;
  eng::Ref<eng::GameObject> handle;
  float width = 600;

 protected:
  void late_update() override;
};

// One chosen button among several: the chosen one takes `on`, the others `off`.
class ChoiceHighlight : public eng::Component {
  KB_COMPONENT(ChoiceHighlight)
 public:
  std::vector<eng::Ref<eng::Image>> choices;
  std::vector<int> values;  // the value each choice stands for
  eng::Color on, off;
  int initial = 0;

  static void register_operations(eng::OperationTable& ops);
  void select(int value);

 protected:
  void start() override { select(initial); }
};

// Shows only the child of `grids` for the chosen gender (0 male, 1 female, 2 other).
class GenderGrids : public eng::Component {
  KB_COMPONENT(GenderGrids)
 public:
  std::vector<eng::Ref<eng::GameObject>> grids;

  static void register_operations(eng::OperationTable& ops);
  void show(int gender);
};

// The loading panel: fills its bar over `seconds` from each opening and names
// the level being loaded (a parking level while the menu's parking load is
// pending, else the career level).
class LoadingPanelLook : public eng::Component {
  KB_COMPONENT(LoadingPanelLook)
 public:
  eng::Ref<eng::Image> bar;
  eng::Ref<eng::Text> caption;
  float seconds = 5;

 protected:
  void on_enable() override;
  void update() override;

 private:
  void show_caption();
  float elapsed_ = 0;
};

// The first-run panel holds the profile form and the first drive's steps;
// each time it opens it shows the form until the profile is made, then the
// next step.
class FirstRunPanel : public eng::Component {
  KB_COMPONENT(FirstRunPanel)
 public:
  eng::Ref<eng::GameObject> profile_form;
  eng::Ref<eng::GameObject> first_drive;

  static void register_operations(eng::OperationTable& ops);
  void refresh();

 protected:
  void on_enable() override { refresh(); }
};

// The texts that show what the menu's creation step stored: the licence
// class and the rank, filled on the first frame, once the menu has woken.
class DriverMarks : public eng::Component {
  KB_COMPONENT(DriverMarks)
 public:
  std::vector<eng::Ref<eng::Text>> licence;  // each shows the class after its own prefix
  std::vector<std::string> licence_prefix;
  eng::Ref<eng::Text> rank;

 protected:
  void start() override;
};

}  // namespace game
