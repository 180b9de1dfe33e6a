#pragma once
// The small steps the race manager's set-ups and payouts are made of.
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"

namespace game::manager_steps {

// Read, add, write: balances are not clamped.
inline void add_int(std::string_view key, int amount) { eng::prefs().set_int(key, eng::prefs().get_int(key) + amount); }

inline void say(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (eng::Text* text = t.get()) text->set_text(s);
}

}  // namespace game::manager_steps
