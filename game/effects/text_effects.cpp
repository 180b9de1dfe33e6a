/*
 * Puts strings into text elements when a component is enabled, completed early or started,
 * skipping references that are empty.
 */
#include "game/effects/text_effects.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace game {

void textanimator::on_enable() {
  eng::Text* own = game_object().get<eng::Text>();
  thistext = own;
  if (own) own->set_text(textstring);
}

void textanimator::complete() {
  // Stopping comes first, so the routine cannot write a partial string over the full one.
  stop_routine(textroutine);
  textroutine = {};
  if (eng::Text* t = thistext.get()) t->text = textstring;
}

void LoadByAddress::start() {
  if (synonyms.size() < static_cast<std::size_t>(kLoadingLines)) {
    eng::log::warning("LoadByAddress on {}: {} lines, {} expected", game_object().path(), synonyms.size(),
                      kLoadingLines);
    if (synonyms.empty()) return;
  }
  // With 4 synonyms the draw covers those 4; with 15 it covers the first 10.
  const int lines = std::min(kLoadingLines, static_cast<int>(synonyms.size()));
  const std::string& line = synonyms[static_cast<std::size_t>(eng::default_random().range_int(0, lines))];
  for (const eng::Ref<eng::Text>& t : {success, success1}) {
    if (eng::Text* text = t.get()) text->set_text(line);
  }
}

}  // namespace game
