#pragma once
// The two analytics services the game reports to, each behind a narrow
// interface. Sending never blocks and never fails visibly.
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Takes an event name and the service's standard integer level parameter.
class FirstAnalytics {
 public:
  virtual ~FirstAnalytics() = default;
  virtual void set_collection_enabled(bool enabled) = 0;
  virtual void log_event(std::string_view name, int level) = 0;
};

// Takes an event name and a map of string keys to integer values.
class SecondAnalytics {
 public:
  virtual ~SecondAnalytics() = default;
  virtual void custom_event(std::string_view name, const std::map<std::string, int>& values) = 0;
};

// The services in use; a do-nothing service when none was installed.
FirstAnalytics& first_analytics();
SecondAnalytics& second_analytics();
void set_first_analytics(FirstAnalytics* service);
void set_second_analytics(SecondAnalytics* service);

}  // namespace platform
