/*
 * Gives callers an analytics service at all times: the installed one, or a silent one when the
 * pointer is null, so they need no null check.
 */
#include "platform/analytics.h"

namespace platform {
namespace {

class SilentFirst : public FirstAnalytics {
 public:
  void set_collection_enabled(bool) override {}
  void log_event(std::string_view, int) override {}
};

class SilentSecond : public SecondAnalytics {
 public:
  void custom_event(std::string_view, const std::map<std::string, int>&) override {}
};

FirstAnalytics* first_service = nullptr;
SecondAnalytics* second_service = nullptr;

}  // namespace

FirstAnalytics& first_analytics() {
  static SilentFirst silent;
  return first_service ? *first_service : silent;
}

SecondAnalytics& second_analytics() {
  static SilentSecond silent;
  return second_service ? *second_service : silent;
}

// Keeps the pointer without owning it; passing nullptr brings the silent service back.
void set_first_analytics(FirstAnalytics* service) { first_service = service; }
void set_second_analytics(SecondAnalytics* service) { second_service = service; }

}  // namespace platform
