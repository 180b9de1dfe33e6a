#pragma once
// A text label. The string is UTF-8; the renderer lays it out in the element's
// rectangle at font_size (canvas units) with the given alignment. Texts do not
// catch the pointer unless raycast_target is set, so a label on a button lets
// the press through to the button's picture.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlignment {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

class Text : public Graphic {
  KB_COMPONENT(Text)
 public:
  Text() : Graphic(false) {}
  explicit Text(std::string initial) : Graphic(false), text(std::move(initial)) {}
  std::string text;
  int font_size = 14;
  TextAlignment alignment = TextAlignment::upper_left;
  // Drawn smaller when its widest line would run past the box (a figure that
  // grows, a name of any length), down to half its size; see fitted_pixel_size.
  bool shrink_to_fit = false;

  static void register_operations(OperationTable& ops);
  void set_text(const std::string& s) { text = s; }
};

}  // namespace eng
