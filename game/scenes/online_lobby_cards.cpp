// The online lobby's card panel: both players' cards side by side (slot 1, the
// room's creator, on the left over stand 1; slot 2 on the right), the banner
// of the computer opponent, the profile panel a card opens, and the notices.
#include <fmt/format.h>

#include "game/online/lobby_widgets.h"
#include "game/online/race_props.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/online_lobby_parts.h"

namespace game::online_lobby {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// Also the size of the waiting notice, which has to fit exactly under the second card.
constexpr eng::Vec2 kCardSize{600, 420};
// The cards span 180 to 780 on either side of the middle, leaving 360 for the VS between them, and
// reach from 90 to 510 above the bottom.
constexpr float kCardX = 480, kCardY = 300;       // centre, from the bottom of the screen
const eng::Color kCardFace = rgb(18, 22, 32, 1);  // opaque: the waiting notice lies under slot 2's card

// Carries the parts of one finished card back to build_cards, which copies them into the player 1
// or player 2 fields of PlayerData.
struct CardRefs {
  eng::Ref<eng::Image> picture;
  eng::Ref<eng::Text> name, level;
  CardLabels labels;
};

// Adds one row of the record: a fixed label on the left and an empty value on the right, both 30
// in from the card's sides. y counts down from the card's top, so it is negative. The value is
// returned so that it can be filled later.
eng::Ref<eng::Text> stat(eng::GameObject& card, const std::string& name, const std::string& label, float y) {
  text(card, name + "_label", label, Anchors::top_left(), {160, y}, {260, 40}, 28, TextAlignment::middle_left, kSubtle);
  return text(card, name, "", Anchors::top_right(), {-190, y}, {320, 40}, 30, TextAlignment::middle_right, kText);
}

// A card of 600 x 420: the picture, name, level and country at the top, the record below.
CardRefs card(eng::GameObject& parent, const std::string& name, eng::Vec2 at, PlayerData& cards, int slot) {
  eng::Button& face = big_button(parent, name, "", Anchors::bottom(), at, kCardSize, kCardFace);
  // The whole card is one button with an empty label. The slot passed on counts from 0: 0 for the
  // left card, 1 for the right.
  eng::ui::bind(face, cards, &PlayerData::setprofile, slot);
  eng::GameObject& c = face.game_object();
  CardRefs r;
  // Made before the picture so that it lies beneath it: 160 against 146 leaves a coloured border
  // of 7 on each side, blue for slot 0 and red for slot 1.
  panel(c, "picture_frame", Anchors::top_left(), {110, -110}, {160, 160}, slot == 0 ? kBlue : kRed, 26);
  r.picture = eng::Ref<eng::Image>(picture(c, "picture", nullptr, Anchors::top_left(), {110, -110}, {146, 146}));
  r.name = text(c, "name", "", Anchors::top_left(), {400, -62}, {360, 56}, 44, TextAlignment::middle_left, kText);
  r.level = text(c, "level", "", Anchors::top_left(), {400, -114}, {360, 44}, 34, TextAlignment::middle_left, kGold);
  r.labels.flag = eng::Ref<eng::Image>(picture(c, "flag", nullptr, Anchors::top_left(), {250, -162}, {54, 36}));
  r.labels.country =
      text(c, "country", "", Anchors::top_left(), {435, -162}, {300, 36}, 28, TextAlignment::middle_left, kSubtle);
  // Rows are 46 apart; the last one, at -370, is centred 50 above the bottom edge of the 420 high
  // card.
  r.labels.rank = stat(c, "rank", "RANK", -232);
  r.labels.licence = stat(c, "licence", "LICENCE", -278);
  r.labels.played = stat(c, "games", "GAMES", -324);
  r.labels.streak = stat(c, "streak", "WIN STREAK", -370);
  return r;
}

}  // namespace

// Builds the panel hidden and hands its parts to PlayerData and Net_Master, which hold the
// references used to fill and show them. Showing the returned panel alone brings up the first
// card, the waiting notice and the VS; the second card and the computer's banner are switched
// separately.
eng::GameObject& build_cards(Parts& p) {
  eng::GameObject& info = eng::ui::rect(p.canvas, "playerinfopanel", Anchors::stretch(), {}, {});
  PlayerData& d = p.cards;
  const CardRefs one = card(info, "card_1", {-kCardX, kCardY}, d, 0);
  d.player1image = one.picture;
  d.player1nametext = one.name;
  d.player1xptext = one.level;
  d.card1 = one.labels;
  // Until the opponent is known its place says what is happening.
  auto& waiting = panel(info, "waiting", Anchors::bottom(), {kCardX, kCardY}, kCardSize, kPanel);
  text(waiting.game_object(), "label", "WAITING FOR AN OPPONENT", Anchors::center(), {0, 0}, {520, 60}, 34,
       TextAlignment::middle_center, kSubtle);
  // Made after the waiting notice, and so drawn over it. Because the card's face is opaque,
  // showing this panel covers the notice, which need not be hidden.
  eng::GameObject& second = eng::ui::rect(info, "secondplayerpanel", Anchors::stretch(), {}, {});
  const CardRefs two = card(second, "card_2", {kCardX, kCardY}, d, 1);
  d.player2image = two.picture;
  d.player2nametext = two.name;
  d.player2xptext = two.level;
  d.card2 = two.labels;
  text(info, "versus", "VS", Anchors::bottom(), {0, kCardY}, {200, 120}, 100, TextAlignment::middle_center, kOrange);
  // The second card ends at 510 and this 64 high banner is centred at 550, so it sits 8 above the
  // card.
  auto& ai = panel(info, "aispawn", Anchors::bottom(), {kCardX, kCardY + 250}, {420, 64}, kRed, 30).game_object();
  text(ai, "label", "COMPUTER OPPONENT", Anchors::center(), {}, {400, 50}, 32, TextAlignment::middle_center, kText);
  p.lobby.playerinfopanel = eng::Ref<eng::GameObject>(info);
  p.lobby.secondplayerpanel = eng::Ref<eng::GameObject>(second);
  // The lobby and the card holder refer to the same object, so a switch made by either is seen by
  // both.
  p.cards.secondplayerpanel = p.lobby.secondplayerpanel;
  p.lobby.aispawn = eng::Ref<eng::GameObject>(ai);
  // These two are switched off in their own right, otherwise they would appear together with the
  // parent panel.
  ai.set_active(false);
  second.set_active(false);
  info.set_active(false);

  // The profile panel of a card, with the arrows pointing at its card.
  Screen profile = screen(p.canvas, "profile_panel", "DRIVER");
  // This panel hangs from the canvas rather than from the cards' panel, so hiding the cards does
  // not hide it.
  eng::GameObject& pr = *profile.root;
  d.profilepanel = eng::Ref<eng::GameObject>(pr);
  d.profileimage = eng::Ref<eng::Image>(picture(pr, "picture", nullptr, Anchors::center(), {-420, 60}, {260, 260}));
  d.P_name = text(pr, "name", "", Anchors::center(), {120, 200}, {700, 70}, 56, TextAlignment::middle_left, kText);
  d.P_Image = eng::Ref<eng::Image>(picture(pr, "flag", nullptr, Anchors::center(), {-420, -140}, {96, 64}));
  const char* rows[] = {"LEVEL", "XP", "RANK", "LICENCE", "GAMES", "WIN STREAK"};
  // Matched with rows by index, so the two lists must keep the same order and length, and the
  // loop's 6 must follow them.
  eng::Ref<eng::Text>* fields[] = {&d.xptext, &d.P_xp, &d.P_rank, &d.P_Liscence, &d.P_played, &d.P_winstreak};
  for (int i = 0; i < 6; ++i) {
    // The rows go down from 110 to -190 in steps of 60.
    const float y = 110 - 60.0f * i;
    text(pr, fmt::format("row_{}", i), rows[i], Anchors::center(), {-20, y}, {260, 50}, 34, TextAlignment::middle_left,
         kSubtle);
    *fields[i] = text(pr, fmt::format("value_{}", i), "", Anchors::center(), {360, y}, {420, 50}, 36,
                      TextAlignment::middle_right, kText);
  }
  d.leftarrow = eng::Ref<eng::GameObject>(
      text(pr, "leftarrow", "<", Anchors::center(), {-700, 60}, {80, 120}, 110, TextAlignment::middle_center, kOrange)
          .game_object());
  d.rightarrow = eng::Ref<eng::GameObject>(
      text(pr, "rightarrow", ">", Anchors::center(), {700, 60}, {80, 120}, 110, TextAlignment::middle_center, kOrange)
          .game_object());
  // The closing component sits on the panel's own root, as it does on the notices below.
  eng::ui::bind(*profile.back, pr.add<noti_destroyer>(), &noti_destroyer::Destruct);
  return info;
}

}  // namespace game::online_lobby

namespace game::online_lobby {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// A centred notice with a title, a line and its buttons along the bottom.
eng::GameObject& notice(eng::GameObject& parent, const std::string& name, const std::string& title,
                        const std::string& line) {
  // The veil covers the screen and is the object to show and hide; the card is only its child. It
  // starts hidden.
  eng::GameObject& veil = eng::ui::image(parent, name, Anchors::stretch(), {}, {}, kDim).game_object();
  // The name "card" is what notice_button looks up, so changing it here means changing it there.
  auto& card = panel(veil, "card", Anchors::center(), {}, {980, 420}, kCardFace).game_object();
  text(card, "title", title, Anchors::top(), {0, -70}, {900, 70}, 52, TextAlignment::middle_center, kGold);
  text(card, "line", line, Anchors::center(), {0, 20}, {900, 60}, 34, TextAlignment::middle_center, kText);
  veil.set_active(false);
  return veil;
}

// x is measured from the card's middle. Two buttons at -190 and 190, each 320 wide, leave a gap of
// 60 between them.
eng::Button& notice_button(eng::GameObject& veil, const std::string& name, const std::string& label, float x,
                           eng::Color colour) {
  return big_button(veil.find_required("card"), name, label, Anchors::bottom(), {x, 80}, {320, 90}, colour, 36);
}

// A strip without a veil, so the rest of the screen stays visible. It takes up 140 to 210 below
// the top, clear of the 120 high top bar.
eng::GameObject& banner(eng::GameObject& parent, const std::string& name, const std::string& line) {
  auto& b = panel(parent, name, Anchors::top(), {0, -175}, {900, 70}, kRed, 30).game_object();
  text(b, "label", line, Anchors::center(), {}, {860, 56}, 34, TextAlignment::middle_center, kText);
  b.set_active(false);
  return b;
}

}  // namespace

// Builds each notice hidden and gives its reference to Net_Master. Nothing here shows one; the
// buttons only call the lobby and close their own notice.
void build_notices(Parts& p) {
  eng::GameObject& no_cash = notice(p.canvas, "NoCash", "NOT ENOUGH CASH", "Your cash does not cover this stake.");
  eng::ui::bind(notice_button(no_cash, "ok_btn", "OK", -190, kGrey), no_cash.add<noti_destroyer>(),
                &noti_destroyer::Destruct);
  eng::Button& free = notice_button(no_cash, "free_cash_btn", "FREE CASH", 190, kGreen);
  eng::ui::bind(free, p.lobby, &Net_Master::free_cash_ad_click);
  // A second action on the same button, so one press asks for the free cash and closes the notice.
  // The component exists already because the OK button's line above added it; without that, get
  // would have nothing to return.
  eng::ui::bind(free, *no_cash.get<noti_destroyer>(), &noti_destroyer::Destruct);
  p.lobby.NoCash = eng::Ref<eng::GameObject>(no_cash);

  eng::GameObject& back =
      notice(p.canvas, "betreward", "YOU LOST THE LAST RACE", "Watch a video to get your stake back.");
  // Added once and shared, since both buttons of this notice close it.
  auto& close = back.add<noti_destroyer>();
  eng::Button& watch = notice_button(back, "watch_btn", "STAKE BACK", 190, kGreen);
  eng::ui::bind(watch, p.lobby, &Net_Master::watchadbet);
  eng::ui::bind(watch, close, &noti_destroyer::Destruct);
  eng::ui::bind(notice_button(back, "no_btn", "NO THANKS", -190, kGrey), close, &noti_destroyer::Destruct);
  p.lobby.betreward = eng::Ref<eng::GameObject>(back);

  // Two separate objects with the same wording, because the lobby keeps a field for each and can
  // switch them independently.
  p.lobby.inroompanel = eng::Ref<eng::GameObject>(banner(p.canvas, "inroompanel", "NO INTERNET CONNECTION"));
  p.lobby.offroompanel = eng::Ref<eng::GameObject>(banner(p.canvas, "offroompanel", "NO INTERNET CONNECTION"));

  // Made after the notices and banners, so it covers them; at an alpha of 0.96 little shows
  // through.
  eng::GameObject& loading =
      eng::ui::image(p.canvas, "Loading", Anchors::stretch(), {}, {}, rgb(8, 10, 16, 0.96f)).game_object();
  text(loading, "label", "LOADING THE RACE...", Anchors::center(), {}, {1200, 100}, 72, TextAlignment::middle_center,
       kGold);
  loading.set_active(false);
  p.lobby.Loading = eng::Ref<eng::GameObject>(loading);
}

}  // namespace game::online_lobby
