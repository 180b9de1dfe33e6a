/*
 * Looks up the player's country at start, keeps its name and code, and shows them. awake publishes
 * the instance before start hands the platform's answer to on_answer. OnCountriesListChange
 * changes only the drawn flag and leaves the stored name and code alone.
 */
#include "game/online/country_lookup.h"

#include "engine/core/log.h"
#include "engine/media/sprite.h"
#include "game/art/art.h"
#include "game/online/countries.h"
#include "platform/country.h"

namespace game {

void Example::register_operations(eng::OperationTable& ops) {
  ops.add("OnCountriesListChange", &Example::OnCountriesListChange);
}

void Example::awake() { instance = eng::Ref<Example>(*this); }

void Example::start() { on_answer(platform::look_up_country()); }

void Example::on_answer(const platform::CountryAnswer& answer) {
  const std::string& code = answer.code;
  if (answer.network_error || code.empty()) {
    if (answer.network_error)
      eng::log::error("You must be connected to internet");
    else
      eng::log::info("no country for the player's card ({}); multiplayer.country can name one", answer.why_unknown);
    // Both are emptied together so that no earlier country outlives a failed answer; the label and
    // flag are not touched on this path.
    countryname.clear();
    countrycode.clear();
    return;
  }
  // A country the art has no flag for keeps its code as its name and shows the neutral flag.
  const std::string_view name = online::country_name(code);
  countryname = name.empty() ? code : std::string(name);
  countrycode = code;
  // The widgets are optional: the name and code are already stored when either is missing.
  if (CountryNameText) CountryNameText->set_text(countryname);
  if (Flag) Flag->sprite = eng::Sprite::whole(art::flag(code));
}

void Example::OnCountriesListChange(int flagIndex) {
  const auto& codes = art::flag_codes();
  if (!Flag || flagIndex < 0 || static_cast<std::size_t>(flagIndex) >= codes.size()) return;
  Flag->sprite = eng::Sprite::whole(art::flag(codes[static_cast<std::size_t>(flagIndex)]));
}

}  // namespace game
