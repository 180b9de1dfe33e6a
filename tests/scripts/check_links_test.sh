#!/usr/bin/env bash
# The configure step's link check (cmake/check_links.cmake) on a copy of the
# tree: the clean copy configures; each planted include of a library the
# target does not link (directly) stops the configure, naming file and library.
# Usage: check_links_test.sh SOURCE_ROOT
set -uo pipefail
source_root="$(cd "${1:?source root}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree"
for entry in CMakeLists.txt cmake dist engine protocol platform game app server; do
  cp -r "$source_root/$entry" "$work/tree/"
done

configure() {
  rm -rf "$work/build"
  cmake -S "$work/tree" -B "$work/build" -G Ninja -DKERBSIDE_BUILD_TESTS=OFF -DKERBSIDE_BUILD_BENCH=OFF 2>&1
}

failed=0
expect() {  # name, pass|fail, text the output must contain ("" for none)
  local name="$1" want="$2" text="$3" out got=pass
  out="$(configure)" || got=fail
  out="$(tr -s ' \n' ' ' <<<"$out")"  # CMake wraps long messages
  if [[ $got != "$want" ]] || [[ -n $text && $out != *"$text"* ]]; then
    echo "FAIL $name: expected $want${text:+ naming \"$text\"}, got $got:"
    echo "$out" | fold -w 160 | sed 's/^/    /'
    failed=1
  else
    echo "ok   $name"
  fi
}

# Each row: name | file planted in | include planted | text of the message
cases=(
  "library_includes_one_it_does_not_link|game/profile/pref_keys.cpp|#include \"engine/physics/collider.h\"|game/profile/pref_keys.cpp includes engine/physics/collider.h, but game_profile does not link engine_physics"
  "reached_only_through_a_dependency|engine/render/mesh.cpp|#include \"engine/input/input.h\"|engine/render/mesh.cpp includes engine/input/input.h, but engine_render does not link engine_input"
  "a_header_counts_for_its_library|engine/ui/text.h|#include \"engine/physics/rigidbody.h\"|engine/ui/text.h includes engine/physics/rigidbody.h, but engine_ui does not link engine_physics"
  "executable_includes_one_it_does_not_link|app/main.cpp|#include \"engine/physics/rigidbody.h\"|but kerbside does not link engine_physics"
)

expect clean_tree pass ""
for row in "${cases[@]}"; do
  IFS='|' read -r name file line text <<<"$row"
  cp "$work/tree/$file" "$work/saved"
  printf '%s\n' "$line" >>"$work/tree/$file"
  expect "$name" fail "$text"
  mv "$work/saved" "$work/tree/$file"
done
exit $failed
