/*
 * Holds the installed advert networks as plain pointers that are stored but not owned, and
 * converts show results to text and back.
 */
#include "platform/ad_networks.h"

namespace platform {
namespace {
FirstAdNetwork* first_network = nullptr;
SecondAdNetwork* second_network = nullptr;
}  // namespace

std::string_view show_result_name(ShowResult result) {
  switch (result) {
    case ShowResult::finished: return "finished";
    case ShowResult::skipped: return "skipped";
    case ShowResult::failed: return "failed";
  }
  return "?";
}

// Compares against show_result_name(), so both directions share one spelling; on no match `result`
// keeps its old value.
bool parse_show_result(std::string_view text, ShowResult& result) {
  for (ShowResult r : {ShowResult::finished, ShowResult::skipped, ShowResult::failed}) {
    if (text == show_result_name(r)) {
      result = r;
      return true;
    }
  }
  return false;
}

FirstAdNetwork* first_ad_network() { return first_network; }
SecondAdNetwork* second_ad_network() { return second_network; }
void set_first_ad_network(FirstAdNetwork* network) { first_network = network; }
void set_second_ad_network(SecondAdNetwork* network) { second_network = network; }

}  // namespace platform
