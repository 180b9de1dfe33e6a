#pragma once
// Where the window reports that it gained or lost the focus. The window knows
// nothing of the application above it: the application hands DeviceInput a
// sink and records the focus (and tells the scene) in its own way.
namespace eng {

class FocusSink {
 public:
  virtual ~FocusSink() = default;
  // The last focus change of one pump() of the window's events.
  virtual void window_focus_changed(bool has_focus) = 0;
};

}  // namespace eng
