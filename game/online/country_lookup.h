#pragma once
// The country lookup's small client, `Example`: when it starts it asks the
// country service (the stand-in answers with the country of the system's
// locale, or the configured one) and keeps the answer's name and two-letter
// code for the player's card, showing them on its label and flag when it has
// them. Either way round, the name and code stay empty without a country:
// - a network error (the device has no network) logs the error "You must be
//   connected to internet";
// - an answer with no country (a locale such as "C.UTF-8" names none) is no
//   fault of the connection: an information line says what was read and that
//   multiplayer.country can name one.
#include <string>

#include "platform/country.h"

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class Example : public eng::Component {
  KB_COMPONENT(Example)
 public:
  static inline InstanceSlot<Example>& instance = session_instance<Example>();
  eng::Ref<eng::Text> CountryNameText;
  eng::Ref<eng::Image> Flag;
  std::string countryname;
  std::string countrycode;

  static void register_operations(eng::OperationTable& ops);
  // Shows the flag at that place in the art's list of flags.
  void OnCountriesListChange(int flagIndex);
  // The service's answer.
  void on_answer(const platform::CountryAnswer& answer);

 protected:
  void awake() override;
  void start() override;
};

}  // namespace game
