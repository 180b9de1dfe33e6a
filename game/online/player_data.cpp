/*
 * Holds both players' card values and puts them on the lobby's labels, pictures and car stands.
 * receive_card fills a slot without touching the labels; setdata or setdata_from_slot then stores
 * the slot in the preferences and redraws both cards, while setaidata fills slot 2 for the
 * computer and draws it at once. Pictures take their own path: take_picture decodes or parks the
 * bytes, and update picks up parked ones in a later frame. Names, XP texts, cars and photos are
 * session-wide statics, while ranks, licences and countries belong to the component.
 */
#include "game/online/player_data.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/ads/ads_manager.h"
#include "game/art/art.h"
#include "game/online/countries.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/xp_levels.h"

namespace game {
namespace {

namespace keys = pref_keys;

// A label that is not wired up is skipped, so a scene may carry only some of the card's fields.
void say(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->set_text(s);
}
// With no sprite the image keeps the picture it had; it is not cleared.
void show(const eng::Ref<eng::Image>& image, const std::shared_ptr<eng::Sprite>& sprite) {
  if (image && sprite) image->sprite = sprite;
}
std::string level_label(int level) { return "LEVEL " + std::to_string(level); }

}  // namespace

void PlayerData::register_operations(eng::OperationTable& ops) {
  ops.add("setplayerdata", &PlayerData::setplayerdata);
  ops.add("setaidata", &PlayerData::setaidata);
  ops.add("setprofile", &PlayerData::setprofile);
  ops.add("_topbar_details_player_ai", &PlayerData::_topbar_details_player_ai);
}

int PlayerData::level_of_xp_text(const std::string& xp) {
  int value = 0;
  const auto [end, error] = std::from_chars(xp.data(), xp.data() + xp.size(), value);
  // The whole text has to be a number that fits an int: "12x", an empty text and an overflowing
  // one all count as 0 XP.
  if (error != std::errc{} || end != xp.data() + xp.size()) return level_of_xp(0);
  return level_of_xp(value);
}

void PlayerData::awake() {
  instance = eng::Ref<PlayerData>(*this);
  eng::VehicleSettings::max_brake_sound_volume = 0;
  eng::VehicleSettings::max_crash_sound_volume = 0;
  eng::VehicleSettings::max_gear_shift_sound_volume = 0;
  eng::VehicleSettings::max_wind_sound_volume = 0;
  SessionState::setcaroff = true;
  // The upper bound is exclusive, so the draw gives 0, 1, 2 or 3. setaidata later reads it as the
  // index into the computer's lists.
  eng::prefs().set_int(keys::aidata, eng::default_random().range_int(0, 4));
}

void PlayerData::start() { _topbar_details_player_ai(); }

void PlayerData::update() {
  // Runs before the early return below, since a waiting picture must not depend on the ads manager
  // or its cash flag.
  decode_waiting_picture();
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->updatecash) return;
  _topbar_details_player_ai();
  ads->updatecash = false;
}

void PlayerData::_topbar_details_player_ai() {
  if (top_bar_player_icon && SessionState::avtar_sprite) top_bar_player_icon->sprite = SessionState::avtar_sprite;
  say(top_bar_player_name, eng::prefs().get_string(keys::avatar_name));
  say(cash_value, std::to_string(eng::prefs().get_int(keys::cash)));
  say(gold_value, std::to_string(eng::prefs().get_int(keys::gold)));
}

void PlayerData::receive_card(const online::PlayerCard& card, bool offline) {
  // Any number other than 1 lands in slot 1, and an offline card goes there whatever its number
  // says.
  const bool second = !offline && card.i == 1;
  // A real player's XP text is an XP total again, so slot2_level must go back to the XP table.
  if (second) computer_in_slot2_ = false;
  const std::string level = std::to_string(card.xplevel);
  const std::string played = std::to_string(card.totalplayed);
  (second ? Liscene2player : Liscene1player) = card.lisc;
  (second ? player2rank : player1rank) = card.rank;
  (second ? player2level : player1level) = level;
  (second ? Total2Played : Total1Played) = played;
  (second ? country2player : country1player) = card.name;
  (second ? country2code : country1code) = card.code;
  (second ? gotdata2 : gotdata1) = true;
  (second ? player2name : player1name) = card.playername;
  (second ? player2xp : player1xp) = card.xp;
  (second ? Winstreak2player : Winstreak1player) = card.wonstreak;
  take_picture(second, card.photos);
}

// Ends in one of three ways: the bytes are already shown and nothing is decoded, they wait because
// this frame has had its decode, or they are decoded now. The frame mark is shared by both slots,
// so of two new pictures arriving in frame 100 the second is parked until a later frame.
void PlayerData::take_picture(bool second, const protocol::Bytes& bytes) {
  std::shared_ptr<eng::Sprite>& photo = second ? photo2player : photo1player;
  const int slot = second ? 1 : 0;
  // The photo test matters for a first card without a picture: its empty bytes equal the initial
  // empty record, yet the slot still needs its placeholder. A match also drops waiting bytes,
  // which the newer card has overtaken.
  if (photo && bytes == shown_bytes_[slot]) {
    waiting_bytes_[slot].reset();
    return;
  }
  if (decoded_in_frame_ == world().time().frame_count) {
    waiting_bytes_[slot] = bytes;
    return;
  }
  decoded_in_frame_ = world().time().frame_count;
  ++pictures_decoded;
  waiting_bytes_[slot].reset();
  // Recorded before the result is known, so bytes that do not decode keep their placeholder and
  // are not tried again when the same card is repeated.
  shown_bytes_[slot] = bytes;
  photo = online::decode_card_picture(bytes);
}

void PlayerData::decode_waiting_picture() {
  for (int slot = 0; slot < 2; ++slot) {
    if (!waiting_bytes_[slot]) continue;
    // Moved into a local first, because take_picture resets or rewrites this waiting entry while
    // it still reads the bytes it was given.
    const protocol::Bytes bytes = std::move(*waiting_bytes_[slot]);
    waiting_bytes_[slot].reset();
    take_picture(slot == 1, bytes);
    return;
  }
}

// Writes one slot to both the preferences and the fields read by the cards. The slot's level text
// and picture are not parameters and stay as they were.
void PlayerData::setdata(bool thisnumber, const std::string& name, int car, const std::string& rank,
                         const std::string& xp, const std::string& liscence, const std::string& played,
                         const std::string& country, const std::string& countrycode, const std::string& winstreak) {
  auto& store = eng::prefs();
  const bool second = thisnumber;
  if (!second) show(player1image, photo1player);
  (second ? player2name : player1name) = name;
  (second ? player2car : player1car) = car;
  store.set_string(second ? keys::name2 : keys::name1, name);
  store.set_string(second ? keys::region2 : keys::region1, country);
  store.set_string(second ? keys::rank2 : keys::rank1, rank);
  store.set_string(second ? keys::xp2 : keys::xp1, xp);
  store.set_string(second ? keys::liscence2 : keys::liscence1, liscence);
  store.set_string(second ? keys::code2 : keys::code1, countrycode);
  store.set_string(second ? keys::streak2 : keys::streak1, winstreak);
  store.set_int(second ? keys::car2no : keys::car1no, car);
  (second ? player2rank : player1rank) = rank;
  (second ? player2xp : player1xp) = xp;
  (second ? Total2Played : Total1Played) = played;
  (second ? Liscene2player : Liscene1player) = liscence;
  (second ? country2player : country1player) = country;
  (second ? country2code : country1code) = countrycode;
  (second ? Winstreak2player : Winstreak1player) = winstreak;
  show_cards();
}

void PlayerData::setdata_from_slot(bool second) {
  if (second) {
    // These arguments refer to the same strings that setdata assigns, so each is assigned to
    // itself, which std::string allows. What the call adds is the storing and the redraw.
    setdata(true, player2name, player2car, player2rank, player2xp, Liscene2player, Total2Played, country2player,
            country2code, Winstreak2player);
  } else {
    setdata(false, player1name, player1car, player1rank, player1xp, Liscene1player, Total1Played, country1player,
            country1code, Winstreak1player);
  }
}

void PlayerData::show_cards() {
  say(player1nametext, player1name);
  say(player1xptext, level_label(level_of_xp_text(player1xp)));
  say(player2nametext, player2name);
  // Slot 2 goes through slot2_level because its XP text may hold the computer's level instead of
  // an XP total.
  say(player2xptext, level_label(slot2_level()));
  show(player1image, photo1player);
  show(player2image, photo2player);
  show_labels(card1, false);
  show_labels(card2, true);
}

void PlayerData::show_labels(const CardLabels& labels, bool second) {
  say(labels.rank, second ? player2rank : player1rank);
  say(labels.licence, second ? Liscene2player : Liscene1player);
  say(labels.played, second ? Total2Played : Total1Played);
  say(labels.streak, second ? Winstreak2player : Winstreak1player);
  const std::string& code = second ? country2code : country1code;
  say(labels.country, second ? country2player : country1player);
  if (labels.flag) {
    // Without a country code there is no flag to load, so the flag's object is hidden as well and
    // leaves no blank image on the card.
    labels.flag->sprite = code.empty() ? nullptr : eng::Sprite::whole(art::flag(code));
    labels.flag->game_object().set_active(!code.empty());
  }
}

// The computer's XP text is the player's level, not an XP total: its card
// keeps the level it was given.
int PlayerData::slot2_level() const {
  // With a stored level of 5 the computer's text is "5" and its card shows LEVEL 7. The XP table
  // would have read that 5 as five points of XP.
  return computer_in_slot2_ ? std::atoi(player2xp.c_str()) + kComputerLevelsAhead : level_of_xp_text(player2xp);
}

void PlayerData::setplayerdata() {
  say(player1nametext, player1name);
  say(player1xptext, level_label(level_of_xp_text(player1xp)));
  show(player1image, photo1player);
  show_labels(card1, false);
}

void PlayerData::setaidata() {
  const int pick = eng::prefs().get_int(keys::aidata);
  const int stored_level = eng::prefs().get_int(keys::xplevel);
  // The pick is checked against each list's own length, so the name, avatar, country and car lists
  // may differ in size and a short one only loses its own value.
  const bool known = pick >= 0 && static_cast<std::size_t>(pick) < ainames.size();
  player2name = known ? ainames[static_cast<std::size_t>(pick)] : std::string("Computer");
  player2xp = std::to_string(stored_level);
  if (pick >= 0 && static_cast<std::size_t>(pick) < aiavatars.size())
    photo2player = aiavatars[static_cast<std::size_t>(pick)];
  // The computer's record, made up to look like a player's a little ahead of this one.
  player2rank = eng::prefs().get_string(keys::rank);
  Liscene2player = eng::prefs().get_string(keys::liscence);
  // With pick 2 and 10 games played, this gives 10 + 7 + 6 = 23 games, and the streak below
  // becomes 3.
  Total2Played = std::to_string(eng::prefs().get_int(keys::gameplayed) + 7 + pick * 3);
  Winstreak2player = std::to_string(1 + pick);
  country2code = pick >= 0 && static_cast<std::size_t>(pick) < aicountries.size()
                     ? aicountries[static_cast<std::size_t>(pick)]
                     : "";
  country2player = std::string(online::country_name(country2code));
  say(player2nametext, player2name);
  // Must be set before slot2_level is asked below, or the level text would be looked up in the XP
  // table as points.
  computer_in_slot2_ = true;
  if (pick >= 0 && static_cast<std::size_t>(pick) < aicars.size()) place_car(aicars[static_cast<std::size_t>(pick)], 1);
  say(player2xptext, level_label(slot2_level()));
  show(player2image, photo2player);
  show_labels(card2, true);
  set_active(secondplayerpanel, true);
}

void PlayerData::setprofile(int i) {
  // Only 1 selects slot 2; any other number shows slot 1.
  const bool second = i == 1;
  const auto& photo = second ? photo2player : photo1player;
  if (photo) {
    eng::log::info("picture set");
    show(profileimage, photo);
  }
  // This is the level text that came with the card, unlike the cards' own labels, which work the
  // level out from the XP text.
  say(xptext, second ? player2level : player1level);
  say(P_winstreak, second ? Winstreak2player : Winstreak1player);
  const std::string& code = second ? country2code : country1code;
  if (P_Image) P_Image->sprite = code.empty() ? nullptr : eng::Sprite::whole(art::flag(code));
  say(P_Liscence, second ? Liscene2player : Liscene1player);
  say(P_rank, second ? player2rank : player1rank);
  say(P_played, second ? Total2Played : Total1Played);
  say(P_name, second ? player2name : player1name);
  say(P_xp, second ? player2xp : player1xp);
  // Just one arrow is visible at a time: the right one on slot 2's profile, the left one on slot
  // 1's.
  set_active(rightarrow, second);
  set_active(leftarrow, !second);
  set_active(profilepanel, true);
}

eng::GameObject* PlayerData::place_car(int car_index, int stand) {
  if (car_index < 0 || static_cast<std::size_t>(car_index) >= cars.size()) return nullptr;
  // A negative stand turns into a huge number in the cast and fails this range check.
  if (static_cast<std::size_t>(stand) >= positioncar.size() || !positioncar[static_cast<std::size_t>(stand)])
    return nullptr;
  // The old copy goes only after the index and stand checks have passed, so a bad car index leaves
  // the car already on the stand in place.
  if (auto& old = copies_[static_cast<std::size_t>(stand)]; old) world().destroy(*old);
  const eng::Transform& at = positioncar[static_cast<std::size_t>(stand)]->transform();
  eng::GameObject* car = world().instantiate(cars[static_cast<std::size_t>(car_index)], at.position(), at.rotation());
  if (!car) return nullptr;
  // The copy is for display: kinematic, so that forces and gravity do not move it off the stand,
  // and with its network sync switched off, since it exists on this device alone.
  if (auto* body = car->get<eng::Rigidbody>()) body->set_kinematic(true);
  if (auto* sync = car->get<eng::CarNetworkSync>()) sync->set_enabled(false);
  copies_[static_cast<std::size_t>(stand)] = eng::Ref<eng::GameObject>(*car);
  return car;
}

bool PlayerData::is_local_copy_on(int stand) const {
  return static_cast<std::size_t>(stand) < copies_.size() && copies_[static_cast<std::size_t>(stand)];
}

void PlayerData::carinstaniate(int /*unused*/, int playernumber) {
  // The joiner sees their own car on the first stand and the creator's on the second. For player 0
  // only the first stand is filled here; carinstatantiate2 adds the other player's car.
  if (playernumber != 0) {
    place_car(player2car, 0);
    place_car(player1car, 1);
    return;
  }
  place_car(player1car, 0);
}

void PlayerData::carinstatantiate2(int /*unused*/) { place_car(player2car, 1); }

}  // namespace game
