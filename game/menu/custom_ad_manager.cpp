/*
 * Cycles a promotion card through parallel lists, with `index` as the only state. It is used as a
 * position from 0 before an entry is shown and, once incremented, as that entry's number from 1,
 * which is what ad_click() passes on.
 */
#include "game/menu/custom_ad_manager.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "game/menu/menu_manager.h"

namespace game {

namespace {

bool level_list_open() {
  MenuManager* menu = MenuManager::instance.get();
  eng::GameObject* list = menu ? menu->level_selection_panel.get() : nullptr;
  return list && list->active_in_hierarchy();
}

void replay_swap(const eng::Ref<eng::Image>& picture) {
  eng::Image* image = picture.get();
  if (!image) return;
  // The animator may sit on the picture itself or on its parent. The picture is tried first, and
  // only the first animator found is replayed.
  eng::GameObject* card = image->game_object().parent();
  for (eng::GameObject* o : {&image->game_object(), card}) {
    if (!o) continue;
    if (auto* animator = o->get<eng::Animator>()) {
      animator->play(kCardSwapState);
      return;
    }
  }
}

}  // namespace

std::string promotion_counter(int number, int count) {
  return "0" + std::to_string(number) + "/0" + std::to_string(count);
}

void CustomAdManager::register_operations(eng::OperationTable& ops) {
  ops.add("ad_details", &CustomAdManager::ad_details);
  ops.add("ad_click", &CustomAdManager::ad_click);
}

int CustomAdManager::entries() const {
  return static_cast<int>(std::min({ad_num.size(), ad_name.size(), ads_img.size()}));
}

void CustomAdManager::ad_details() {
  if (entries() == 0) return;
  // With three entries, index goes 0, 1, 2, 3 while entries 0, 1, 2 are shown. The next call finds
  // 3, shows entry 0 and sets index to 1.
  if (index < entries()) {
    show_entry(index);
    ++index;
  } else {
    show_entry(0);
    index = 1;
  }
}

void CustomAdManager::show_entry(int entry) {
  write_card(base_ad, base_ad_name, base_ad_num, entry);
  replay_swap(base_ad);
  if (level_list_open()) {
    write_card(base_ad_1, base_ad_name_1, base_ad_num_1, entry);
    replay_swap(base_ad_1);
  }
}

// Does no range check of its own: `entry` must be below entries(), which ad_details() ensures.
void CustomAdManager::write_card(const eng::Ref<eng::Image>& picture, const eng::Ref<eng::Text>& name,
                                 const eng::Ref<eng::Text>& num, int entry) const {
  const auto e = static_cast<std::size_t>(entry);
  if (eng::Image* p = picture.get()) p->sprite = ads_img[e];
  if (eng::Text* t = name.get()) t->set_text(ad_name[e]);
  if (eng::Text* t = num.get()) t->set_text(promotion_counter(ad_num[e], entries()));
}

void CustomAdManager::ad_click() {
  if (index < 1) return;
  if (MenuManager* menu = MenuManager::instance.get()) menu->our_game_links(index);
}

}  // namespace game
