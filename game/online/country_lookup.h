#pragma once
// The country lookup's small client, `Example`: when it starts it asks the
// country service (the stand-in answers with the country of the system's
// locale, or the configured one) and keeps the answer's name and two-letter
// code for the player's card, showing them on its label and flag when it has
// them. With no answer (no country known) it logs "You must be connected to
// internet" and the name and code stay empty.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Example : public eng::Component {
  KB_COMPONENT(Example)
 public:
  static inline eng::Ref<Example> instance;
  eng::Ref<eng::Text> CountryNameText;
  eng::Ref<eng::Image> Flag;
  std::string countryname;
  std::string countrycode;

  static void register_operations(eng::OperationTable& ops);
  // Shows the flag at that place in the art's list of flags.
  void OnCountriesListChange(int flagIndex);
  // The service's answer: a two-letter code, or "" for a network error.
  void on_answer(const std::string& code);

 protected:
  void awake() override;
  void start() override;
};

}  // namespace game
