# Run first when installing: where the prefix being installed to keeps the
# game, the server, its settings and systemd units. Under /usr they are where
# Debian has them (/usr/games, /etc, /lib/systemd/system); under any other
# prefix (~/.local, a test's folder) everything stays inside the prefix and
# the game sits in bin/, which a user's PATH holds.
set(kerbside_prefix "${CMAKE_INSTALL_PREFIX}")
if(kerbside_prefix STREQUAL "/usr")
  set(KERBSIDE_GAME_BINDIR "games")
  set(kerbside_etcdir "/etc/kerbside")
  set(kerbside_unitdir "/lib/systemd/system")
else()
  set(KERBSIDE_GAME_BINDIR "${KERBSIDE_BINDIR}")
  set(kerbside_etcdir "${kerbside_prefix}/etc/kerbside")
  set(kerbside_unitdir "${kerbside_prefix}/lib/systemd/system")
endif()

# Writes `template` with @GAMEDIR@, @BINDIR@ and @CONFIG@ filled in as `name` under `destination`.
function(kerbside_install_configured template name destination)
  file(READ "${template}" text)
  string(REPLACE "@GAMEDIR@" "${kerbside_prefix}/${KERBSIDE_GAME_BINDIR}" text "${text}")
  string(REPLACE "@BINDIR@" "${kerbside_prefix}/${KERBSIDE_BINDIR}" text "${text}")
  string(REPLACE "@CONFIG@" "${kerbside_etcdir}/server.toml" text "${text}")
  # Staged apart for each destination, so two installs at once do not mix.
  string(SHA1 key "$ENV{DESTDIR}${kerbside_prefix}")
  set(staged "${KERBSIDE_DIST_OUT}/installed/${key}/${name}")
  file(WRITE "${staged}" "${text}")
  file(INSTALL DESTINATION "${destination}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       FILES "${staged}")
  # file(INSTALL) lists what it installed in the caller's scope only; the manifest is the script's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
