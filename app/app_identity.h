#pragma once
// The game's own name. The engine does not know it: the application passes it
// wherever the engine names a folder, a file, a log line or the window.
#include <string>
#include <string_view>

namespace kerbside {

struct AppIdentity {
  std::string_view name;   // lower case: the profile and configuration folders, the log prefix
  std::string_view title;  // the window title
  std::string log_file_name() const { return std::string(name) + ".log"; }
};

inline constexpr AppIdentity kAppIdentity{"kerbside", "Kerbside"};

}  // namespace kerbside
