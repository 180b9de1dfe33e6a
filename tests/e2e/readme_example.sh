#!/bin/sh
# Runs the harness example of the README's "Harness commands" section exactly
# as printed, on a fresh profile: README GAME PROFILE_DIR.
set -eu
readme=$1 game=$2 profile=$3
script="$profile.script.txt"
# The first fenced block after the section's heading.
awk '/^### Harness commands/ {in_section = 1; next}
     in_section && /^```/ {if (in_block) exit; in_block = 1; next}
     in_block {print}' "$readme" > "$script"
test -s "$script" || { echo "no example found in $readme"; exit 1; }
rm -rf "$profile"
exec "$game" --headless --profile "$profile" --script "$script"
