#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: clean it passes; each planted
# include (or CMake line) below must make it fail and name the file and line.
# Usage: check_layers_test.sh SOURCE_ROOT
set -uo pipefail
source_root="$(cd "${1:?source root}" && pwd)"
check="$source_root/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

copy_tree() {
  mkdir -p "$work/tree"
  local d
  for d in engine platform game app server protocol tests bench cmake; do
    [[ -d "$source_root/$d" ]] && cp -r "$source_root/$d" "$work/tree/"
  done
  mkdir -p "$work/tree/server" "$work/tree/protocol"
  printf '#pragma once\n#include "engine/core/math.h"\n' >"$work/tree/protocol/messages.h"
  printf '#pragma once\n#include "protocol/messages.h"\n' >"$work/tree/server/room.h"
  printf '#include "server/room.h"\n#include "engine/core/log.h"\n#include <vector>\n' >"$work/tree/server/room.cpp"
}

# plant FILE LINE: appends LINE to FILE (made when missing, with its folder)
# in the copy; unplant puts the file and folder back as they were.
plant() {
  planted="$work/tree/$1"
  made_dir=""
  [[ -d "$(dirname "$planted")" ]] || made_dir="$(dirname "$planted")"
  mkdir -p "$(dirname "$planted")"
  rm -f "$work/saved" && [[ -e $planted ]] && cp "$planted" "$work/saved"
  printf '%s\n' "$2" >>"$planted"
}
unplant() {
  if [[ -e "$work/saved" ]]; then mv "$work/saved" "$planted"; else rm -f "$planted"; fi
  [[ -n $made_dir ]] && rm -rf "$made_dir"
  return 0
}

failed=0
expect() {  # name, pass|fail, text the output must contain ("" for none)
  local name="$1" want="$2" text="$3" out rc
  out="$("$check" "$work/tree" 2>&1)"
  rc=$?
  local got=pass
  ((rc != 0)) && got=fail
  if [[ $got != "$want" ]] || [[ -n $text && $out != *"$text"* ]]; then
    echo "FAIL $name: expected $want${text:+ naming \"$text\"}, got $got (exit $rc):"
    echo "$out" | sed 's/^/    /'
    failed=1
  else
    echo "ok   $name"
  fi
}

# Each row: name | expected | file planted in | line planted | text of the message
cases=(
  "engine_includes_game|fail|engine/core/log.cpp|#include \"game/profile/pref_keys.h\"|engine/core/log.cpp:"
  "engine_includes_platform|fail|engine/ui/button.h|#include \"platform/network.h\"|engine/ may not include from platform/"
  "engine_includes_app|fail|engine/window/window.cpp|#include \"app/front_end.h\"|engine/ may not include from app/"
  "engine_includes_server|fail|engine/core/world.cpp|#include \"server/room.h\"|engine/ may not include from server/"
  "engine_steps_round_by_a_relative_path|fail|engine/ui/canvas.cpp|#include \"../../game/profile/pref_keys.h\"|includes game/profile/pref_keys.h"
  "engine_with_angle_brackets|fail|engine/input/input.cpp|#include <game/profile/pref_keys.h>|engine/input/input.cpp:"
  "platform_includes_game|fail|platform/network.cpp|#include \"game/profile/pref_keys.h\"|platform/ may not include from game/"
  "platform_includes_app|fail|platform/focus.cpp|#include \"app/options.h\"|platform/ may not include from app/"
  "game_includes_app|fail|game/menu/load_scene.cpp|#include \"app/options.h\"|game/ may not include from app/"
  "client_includes_server|fail|app/main.cpp|#include \"server/room.h\"|app/ may not include from server/"
  "game_serving_from_its_own_process|pass|app/room_server_here.cpp|#include \"server/server_thread.h\"|"
  "server_thread_elsewhere_in_app|fail|app/game_app.cpp|#include \"server/server_thread.h\"|app/ may not include from server/"
  "more_of_the_server_in_app|fail|app/room_server_here.cpp|#include \"server/room.h\"|app/ may not include from server/"
  "server_includes_the_client|fail|server/room.cpp|#include \"engine/ui/button.h\"|server/ may include only from: server protocol engine/core"
  "protocol_includes_the_game|fail|protocol/messages.h|#include \"game/profile/pref_keys.h\"|protocol/ may include only from"
  "server_includes_protocol_and_core|pass|server/lobby.cpp|#include \"protocol/messages.h\"|"
  "engine_includes_the_engine|pass|engine/ui/canvas.cpp|#include \"engine/media/camera.h\"|"
  "tests_include_anything|pass|tests/core/lifecycle_test.cpp|#include \"game/profile/pref_keys.h\"|"
  "bench_includes_the_game|pass|bench/frame_bench.cpp|#include \"game/scenes/scenes.h\"|"
  "menu_includes_the_garage_screen|fail|game/menu/helper.cpp|#include \"game/garage_screen/modification.h\"|game/menu/ may include only from"
  "garage_model_includes_the_menu|fail|game/garage/driven_car.cpp|#include \"game/menu/setting.h\"|game/garage/driven_car.cpp:"
  "race_controller_includes_the_career|fail|game/ai/ai_manager.cpp|#include \"game/career/level_manager.h\"|includes game/career/level_manager.h"
  "scene_numbers_include_the_scenes|fail|game/session/build_index.cpp|#include \"game/scenes/scenes.h\"|game/session/ may include only from its own folder"
  "game_folder_steps_up_by_a_relative_path|fail|game/profile/pref_keys.cpp|#include \"../menu/setting.h\"|includes game/menu/setting.h"
  "garage_screen_includes_the_menu|pass|game/garage_screen/shop_cart.cpp|#include \"game/menu/setting.h\"|"
  "scenes_include_every_folder|pass|game/scenes/scene_table.cpp|#include \"game/tutorial/text_full.h\"|"
  "folder_without_a_row|fail|game/replays/replay.cpp|#include \"game/profile/pref_keys.h\"|game/replays/ has no row"
  "empty_folder_without_a_row|fail|game/sounds/CMakeLists.txt|# nothing yet|game/sounds/: a game folder with no row"
  "cmake_exports_the_source_root|fail|game/menu/CMakeLists.txt|target_include_directories(game_menu PUBLIC \${PROJECT_SOURCE_DIR})|game/menu/CMakeLists.txt:"
)

copy_tree
expect clean_tree pass "every include keeps to its layer"
for row in "${cases[@]}"; do
  IFS='|' read -r name want file line text <<<"$row"
  plant "$file" "$line"
  expect "$name" "$want" "$text"
  unplant
done
expect clean_after_every_case pass "every include keeps to its layer"
exit $failed
