#!/usr/bin/env bash
# Installs the build into a fresh prefix, as `cmake --install --prefix ~/.local`
# would, and checks what a player and a server admin find there: the game and
# the server run from another folder, the menu entry and the metadata pass
# their validators, the icon is in the theme at every size, the manuals are
# there, and the server's unit and settings file are sound.
#   installed_game.sh BUILD_DIR VERSION
source "$(dirname "$0")/common.sh"

# Installed into one folder, then moved: nothing may point back at the build.
cmake --install "$build" --prefix "$work/first" >/dev/null
# Everything installed is in the manifest, so `xargs rm < install_manifest.txt` uninstalls it all.
diff <(find "$work/first" -type f | sort) <(sort "$build/install_manifest.txt") ||
  fail "install_manifest.txt does not list every installed file"
# What the application menu runs: the entry's Exec line (it takes no file arguments).
entry_command=$(sed -n 's/^Exec=//p' "$work/first/share/applications/org.kerbside.Kerbside.desktop")
[[ $($entry_command --version) == "kerbside $version" ]] || fail "the menu entry's command \"$entry_command\" is not the game"
mv "$work/first" "$work/prefix"
prefix=$work/prefix
app_id=org.kerbside.Kerbside

for f in bin/kerbside bin/kerbside-server share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/man/man6/kerbside.6.gz share/man/man6/kerbside-server.6.gz share/doc/kerbside/copyright \
  etc/kerbside/server.toml lib/systemd/system/kerbside-server.service; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
for side in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${side}x$side/apps/$app_id.png
  [[ -f $icon ]] || fail "no ${side}x$side icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $w == "$side" && $h == "$side" ]] || fail "the ${side}x$side icon is ${w}x$h"
done
# (roff writes a dash as \-)
grep -q 'B\\-\\-headless' <(zcat "$prefix/share/man/man6/kerbside.6.gz") || fail "the game's manual lacks its options"
grep -q 'B\\-\\-check\\-config' <(zcat "$prefix/share/man/man6/kerbside-server.6.gz") ||
  fail "the server's manual lacks its options"

# The menu entry starts the game installed here; the validators pass.
# (The entry names the first prefix: it is written for where it is installed.)
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "Exec=$work/first/bin/kerbside" "$prefix/share/applications/$app_id.desktop" || fail "Exec is not the installed game"
appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.txt" ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "the metadata has no $version release"

# The game from another folder, with a home of its own: it starts, reaches the
# main menu, writes nothing where it was started and logs no error.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
[[ $("$prefix/bin/kerbside" --version) == "kerbside $version" ]] || fail "kerbside --version is not \"kerbside $version\""
printf 'until scene 2 within 30\nexpect scene 2\n' >"$work/menu.txt"
HOME=$work/home XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_CACHE_HOME= "$prefix/bin/kerbside" --headless --script "$work/menu.txt" \
  >"$work/game.txt" 2>&1 || { cat "$work/game.txt"; fail "the installed game did not reach the main menu"; }
grep -q 'kerbside error' "$work/game.txt" && { cat "$work/game.txt"; fail "the installed game logged an error"; }
[[ -z $(ls -A "$work/elsewhere") ]] || fail "the game wrote into the folder it was started from: $(ls -A "$work/elsewhere")"
[[ -f $work/home/.local/share/kerbside/prefs.sqlite ]] || fail "the game kept no profile in its home"

# The server: its shipped settings are valid, a wrong file is refused by line,
# and it stops cleanly on SIGTERM, as systemd stops it.
"$prefix/bin/kerbside-server" --check-config "$prefix/etc/kerbside/server.toml" | grep -q 'is valid: 0.0.0.0:7777' ||
  fail "the shipped server.toml is not valid"
printf 'port = 7777\nbind = "everywhere"\n' >"$work/bad.toml"
if "$prefix/bin/kerbside-server" --check-config "$work/bad.toml" 2>"$work/bad.txt"; then fail "a wrong bind address passed"; fi
grep -q "bad.toml:2: bind \"everywhere\" is not an IPv4 address" "$work/bad.txt" || { cat "$work/bad.txt"; fail "the refusal names no line"; }
coproc server { exec "$prefix/bin/kerbside-server" --config "$prefix/etc/kerbside/server.toml" --port 0 --bind 127.0.0.1; }
server_pid=$server_PID
read -r -t 10 first <&"${server[0]}" || fail "the server said nothing"
[[ $first == "kerbside-server: listening on 127.0.0.1:"* ]] || fail "the server's first line: $first"
kill -TERM "$server_pid"
read -r -t 10 last <&"${server[0]}" || fail "the server said nothing on SIGTERM"
status=0
wait "$server_pid" || status=$?
[[ $status -eq 0 && $last == "kerbside-server: stopped;"* ]] || fail "SIGTERM: exit status $status, last line \"$last\""

unit=$prefix/lib/systemd/system/kerbside-server.service
grep -qx "ExecStart=$work/first/bin/kerbside-server --config $work/first/etc/kerbside/server.toml" "$unit" ||
  fail "the unit does not start the installed server with its settings file"
if command -v systemd-analyze >/dev/null; then
  # The unit names the first prefix; verify it where it names.
  mv "$prefix" "$work/first"
  systemd-analyze verify --man=no "$work/first/lib/systemd/system/kerbside-server.service"
  mv "$work/first" "$prefix"
else
  echo "systemd-analyze is not installed: the unit is not verified"
fi
echo "installed game, menu entry, metadata, icons, manuals and service: all sound"
