# `cpack -G DEB` in a build folder: kerbside_VERSION_ARCH.deb (the game) and
# kerbside-server_VERSION_ARCH.deb (the room server as a systemd service),
# their dependencies found by dpkg-shlibdeps from the libraries they link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VENDOR "The Kerbside developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kerbside maintainers <maintainers@users.noreply.c-seed-3ed90571.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kerbside.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install scripts see the real prefix (/usr) and put the settings file in /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME kerbside)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "3D driving game with a career, parking levels and online races
Kerbside is a 3D driving game. A player creates a driver and plays a career of
thirty levels (solo drives against the clock and races against a computer
driver on six tracks), parking levels scored in stars, keeps a garage of
fourteen cars with paint and decal shops, and races one against one online
through a Kerbside room server.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kerbside-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/dist/conffiles")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "room server for Kerbside's online races
kerbside-server pairs Kerbside players in rooms and relays their races over
UDP. It comes with a hardened systemd unit, kerbside-server.service, that
reads its settings from /etc/kerbside/server.toml and logs to the journal.")

include(CPack)
