#pragma once
// Every analytics event the game sends, one function per kind, so no screen
// spells an event name. A function naming two services sends the first
// service's event first. N is the level number of the run, L the last
// unlocked level ("level1").
#include <string_view>

namespace game::events {

void level_start(int n);                     // "level_start_"N, N; "level_start_v_1.1" {"level_index": N}
void level_retry(int n);                     // "level_retry_"N, N; "level_start_v_1.1" {"level_index": N}
void level_complete(int n);                  // "level_complete_"N, N; "level_complete_v_1.1" {"level_index": N}
void level_pause(int n);                     // "level_pause_"N, N
void level_resume(int n);                    // "level_resume_"N, N
void training_level_failed(int n);           // "training_level_failed"N, N; "training_level_failed_v_1.1" {"failed": N}
void classic_level_failed(int ai_level_no);  // "classic_level_failed_"N, N; "training_level_failed_v_1.1" {"failed": N}
void multiplayer_count_total();              // "multiplayercount_total", 1
// Stakes 500, 1000, 2500 and 5000 send "bet_<i>_<stake>", i and
// "multiplayer_bet_<stake> _v_1.1" {"bet": i}; any other stake sends nothing
// and returns false.
bool bet_accepted(int stake);
void multiplayer_start();     // "multiplayer_total", 4; "multiplayer_start _v_1.1" {"multi": 4}
void ai_start();              // "aicount_total", 5; "aicount_start _v_1.1" {"ai": 5}
void user_game_leave(int l);  // "user_game_leave_"L, L
void user_resume(int l);      // "user_resume_"L, L
void game_killed();           // "gamekilled_v_1.1" {"kill": 1}
void freecash_clicked();      // "freecash_clicked _v_1.1" {"free": 1}
void freecash_success();      // "freecash_success _v_1.1" {"success": 1}
// Cars 3, 4 and 5 bought with cash send their pair; other cars send nothing
// and return false.
bool car_bought_with_cash(int car_index);
void golf_reward_success();  // "golf_reward_success", 2

// The short call keys some controllers pass instead: "bet1".."bet4",
// "multiplayertsart", "aistart", "multiplayercount", "levelfailed" (with the
// session's ai_level_no), "userleave", "userresume" (with the stored "level1"),
// "minicoopercash", "gt89cash", "mustangcash", "golfrewarded". An unknown key
// sends nothing and returns false.
bool send_call_key(std::string_view key);

}  // namespace game::events
