#pragma once
// The promotion card of the studio's other games: a picture, a name and a
// counter ("03/05") on the main menu (base_ad...) and its copy on the level
// list (base_ad..._1).
//
// ad_details() (bound to the card's rotation animation or a button) shows the
//   entry `index` and moves on; past the last entry it starts again at entry 0.
//   The counter reads "0" + ad_num + "/0" + the number of entries. While the
//   menu's level list is open the copy shows the same entry. Each card that
//   has an animator replays its kCardSwapState as the entry changes.
// ad_click() opens the store page of the entry shown: the menu's
//   our_games_links, addressed from 1, in the order of the entries; before the
//   first entry is shown it opens nothing.
// The three arrays are parallel; entries past the shortest are never shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr const char* kCardSwapState = "swap";

class CustomAdManager : public eng::Component {
  KB_COMPONENT(CustomAdManager)
 public:
  std::vector<int> ad_num;
  std::vector<std::string> ad_name;
  std::vector<std::shared_ptr<eng::Sprite>> ads_img;
  eng::Ref<eng::Image> base_ad;
  eng::Ref<eng::Image> base_ad_1;
  eng::Ref<eng::Text> base_ad_name;
  eng::Ref<eng::Text> base_ad_name_1;
  eng::Ref<eng::Text> base_ad_num;
  eng::Ref<eng::Text> base_ad_num_1;

  static void register_operations(eng::OperationTable& ops);
  void ad_details();
  void ad_click();
  // One past the entry shown (0 before the first).
  int shown_index() const { return index; }

 private:
  int entries() const;
  void show_entry(int entry);
  void write_card(const eng::Ref<eng::Image>& picture, const eng::Ref<eng::Text>& name, const eng::Ref<eng::Text>& num,
                  int entry) const;

  int index = 0;
};

// "03/05": the counter of an entry numbered `number` out of `count`.
std::string promotion_counter(int number, int count);

}  // namespace game
