#!/usr/bin/env bash
# Builds the two Debian packages from the build folder, checks them with
# lintian (no errors), reads their control fields, then installs them into a
# scratch root with dpkg, runs the installed game there, removes them (only
# the server's settings file, a conffile, stays) and purges them (nothing
# stays). The machine's own dpkg database is never touched.
#   debian_package.sh BUILD_DIR VERSION
source "$(dirname "$0")/common.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 || { cat "$work/cpack.txt"; fail "cpack"; }
arch=$(dpkg --print-architecture)
game=$work/out/kerbside_${version}_$arch.deb
server=$work/out/kerbside-server_${version}_$arch.deb
[[ -f $game && -f $server ]] || fail "cpack made $(ls "$work/out")"

lintian --fail-on error --allow-root "$game" "$server" || fail "lintian found errors"

[[ $(dpkg-deb -f "$game" Version) == "$version" ]] || fail "the game's package is not version $version"
depends=$(dpkg-deb -f "$game" Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libbullet libsqlite3-0 libenet7; do
  [[ $depends == *"$needed"* ]] || fail "the game's package does not depend on $needed: $depends"
done
[[ $(dpkg-deb -f "$server" Depends) == *libenet7* ]] || fail "the server's package does not depend on libenet7"
dpkg-deb --ctrl-tarfile "$server" | tar -xO ./conffiles | grep -qx /etc/kerbside/server.toml ||
  fail "the server's settings file is not a conffile"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root holds none of the libraries: those the host has serve.
dpkg --root="$root" --force-depends -i "$game" "$server" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg -i"; }
for f in usr/games/kerbside usr/bin/kerbside-server usr/share/applications/org.kerbside.Kerbside.desktop \
  usr/share/icons/hicolor/256x256/apps/org.kerbside.Kerbside.png lib/systemd/system/kerbside-server.service \
  etc/kerbside/server.toml usr/share/man/man6/kerbside.6.gz; do
  [[ -f $root/$f ]] || fail "the packages do not install /$f"
done
grep -qx 'Exec=/usr/games/kerbside' "$root/usr/share/applications/org.kerbside.Kerbside.desktop" || fail "Exec is not /usr/games/kerbside"
grep -qx 'ExecStart=/usr/bin/kerbside-server --config /etc/kerbside/server.toml' \
  "$root/lib/systemd/system/kerbside-server.service" || fail "the unit does not start /usr/bin/kerbside-server"
[[ $("$root/usr/games/kerbside" --version) == "kerbside $version" ]] || fail "the packaged game's --version"
"$root/usr/bin/kerbside-server" --check-config "$root/etc/kerbside/server.toml" >/dev/null

dpkg --root="$root" -r kerbside kerbside-server >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg -r"; }
left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
[[ $left == "./etc/kerbside/server.toml" ]] || fail "after removal: $left"
dpkg --root="$root" -P kerbside kerbside-server >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg -P"; }
left=$(cd "$root" && find . -path ./var -prune -o -print)
[[ $left == "." ]] || fail "after purging: $left"
echo "kerbside and kerbside-server $version: lintian clean, install, run, remove and purge cleanly"
