#pragma once
// The window's focus, reported the way a phone reports an app going to the
// background and coming back: recorded on the Application, then told to every
// object of the world (on_application_focus) and the focus hooks.
namespace platform {

void report_application_focus(bool has_focus);

}  // namespace platform
