#pragma once
// The small steps the race manager's set-ups and result screen are made of.
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game::manager_steps {

inline void say(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (eng::Text* text = t.get()) text->set_text(s);
}

}  // namespace game::manager_steps
