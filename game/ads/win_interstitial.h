#pragma once
// When a won level shows an interstitial, for the parking levels and the
// ladder races alike: winning level 5 while "startcompads" is 0 shows one and
// writes "startcompads" 1; from then on every third win shows one.
namespace game {

inline constexpr int kFirstInterstitialLevel = 5;
inline constexpr int kWinsPerInterstitial = 3;

// Counts the win in `wins_since_ad` (the screen's own counter, set back to 0
// when an ad is due) and writes "startcompads". Returns whether to show one.
bool win_interstitial_due(int level_num, int& wins_since_ad);

}  // namespace game
