#pragma once
// What the game pays, in one table, and the one way a payout reaches the
// profile (eng::prefs()).
//
// A won race pays (a lost one pays nothing: its stake went at the start):
//   career ladder level    300 cash, 3 gold, 30 XP
//   stand-in race          the prize ("myprize"), 5 gold, 100 XP; takes 5 fuel points
//   online race            the prize ("myprize"), 5 gold, 100 XP, also when the
//                          opponent ran away
// A parking level pays by its stars (parking_rules.h).
namespace game {

struct Payout {
  int gold = 0;
  int xp = 0;
  int cash = 0;
  int fuel = 0;  // fuel points, negative when the race takes them
};

enum class RaceKind {
  ladder,    // a career level against the clock or the computer
  stand_in,  // the race against the computer that stands in for an online opponent
  online,    // a race against another player
};

inline constexpr Payout race_win_payout(RaceKind kind, int prize) {
  switch (kind) {
    case RaceKind::ladder: return {.gold = 3, .xp = 30, .cash = 300};
    case RaceKind::stand_in: return {.gold = 5, .xp = 100, .cash = prize, .fuel = -5};
    case RaceKind::online: return {.gold = 5, .xp = 100, .cash = prize};
  }
  return {};
}

// Adds each amount to its key ("gold", "xp", "cash", "fuel_points") by read,
// add, write: balances are not clamped. The stored driver level is left to the
// caller (some screens recompute it at once, the online results at the next
// main menu).
void pay(const Payout& payout);

// A stand-in or online race starting counts in "gameplayed" (+1).
void record_race_started();
// The statistics of a stand-in or online race's result: a win adds 1 to
// "wonstreak" and "wongames" and writes "iswinner" 1, "islooser" 0; a loss
// writes "wonstreak" 0, "iswinner" 0, "islooser" 1.
void record_race_result(bool won);

// The stake ("mybet") of a retry or a rematch: covered when "cash" is at least
// the stake; taking it lowers "cash" by the stake, unchecked.
bool stake_covered();
void take_stake();

}  // namespace game
