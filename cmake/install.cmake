# What `cmake --install` puts under the prefix (~/.local, /usr, or a package's
# staging folder), in two components: "game" (kerbside, its menu entry, icon,
# metadata and manual) and "server" (kerbside-server, its manual, settings file
# and systemd unit). The game has no data files of its own: its pictures,
# meshes and sounds are drawn by its code, and its one font is DejaVu Sans from
# Debian's fonts-dejavu-core (KERBSIDE_UI_FONT).
include(GNUInstallDirs)

set(KERBSIDE_APP_ID org.kerbside.Kerbside)
set(KERBSIDE_ICON_SIDES 16 22 24 32 48 64 128 256 512)
set(KERBSIDE_DIST_OUT ${PROJECT_BINARY_DIR}/dist)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# Where each file goes depends on the prefix, which is known only when
# installing (a package installs to /usr from a build made for /usr/local):
# install_paths.cmake decides, and the game's folder is named then.
install(CODE "set(KERBSIDE_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(KERBSIDE_DIST_OUT \"${KERBSIDE_DIST_OUT}\")
set(KERBSIDE_APP_ID \"${KERBSIDE_APP_ID}\")
set(KERBSIDE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(KERBSIDE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/install_paths.cmake\")" ALL_COMPONENTS)
install(TARGETS kerbside RUNTIME DESTINATION "\${KERBSIDE_GAME_BINDIR}" COMPONENT game)
install(TARGETS kerbside-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# The icon, drawn by the game's art code at each size of the hicolor theme.
set(icon_pngs)
foreach(side IN LISTS KERBSIDE_ICON_SIDES)
  list(APPEND icon_pngs ${KERBSIDE_DIST_OUT}/icons/${side}x${side}.png)
  install(FILES ${KERBSIDE_DIST_OUT}/icons/${side}x${side}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
          RENAME ${KERBSIDE_APP_ID}.png COMPONENT game)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND kerbside-icon-pngs ${KERBSIDE_DIST_OUT}/icons ${KERBSIDE_ICON_SIDES}
  DEPENDS kerbside-icon-pngs
  COMMENT "Drawing the game's icon"
  VERBATIM)

# A manual page of each program, from its --help and the files it names in
# dist/PROGRAM.h2m (gzip -n: the same bytes on every build).
function(kerbside_man_page program summary)
  set(page ${KERBSIDE_DIST_OUT}/man/${program}.6.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KERBSIDE_DIST_OUT}/man
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --no-discard-stderr --section=6 --name=${summary}
            --version-string=${PROJECT_VERSION} --include=${PROJECT_SOURCE_DIR}/dist/${program}.h2m
            --output=${KERBSIDE_DIST_OUT}/man/${program}.6 $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${KERBSIDE_DIST_OUT}/man/${program}.6
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/dist/${program}.h2m
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KERBSIDE_DIST_FILES ${page})
endfunction()
kerbside_man_page(kerbside "a 3D driving game")
kerbside_man_page(kerbside-server "the room server for Kerbside's online races")
install(FILES ${KERBSIDE_DIST_OUT}/man/kerbside.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${KERBSIDE_DIST_OUT}/man/kerbside-server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT server)

# The metadata software centres show, with this version's release.
set(VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/dist/${KERBSIDE_APP_ID}.metainfo.xml ${KERBSIDE_DIST_OUT}/${KERBSIDE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KERBSIDE_DIST_OUT}/${KERBSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# Each package's copyright and changelog, where Debian keeps them.
configure_file(${PROJECT_SOURCE_DIR}/dist/changelog ${KERBSIDE_DIST_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${KERBSIDE_DIST_OUT}/changelog.gz
  COMMAND ${GZIP} -9nkf ${KERBSIDE_DIST_OUT}/changelog
  DEPENDS ${KERBSIDE_DIST_OUT}/changelog)
set(dist_components game server)
set(dist_packages kerbside kerbside-server)
foreach(component package IN ZIP_LISTS dist_components dist_packages)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright ${KERBSIDE_DIST_OUT}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

get_property(man_pages GLOBAL PROPERTY KERBSIDE_DIST_FILES)
add_custom_target(kerbside_dist_files ALL DEPENDS ${icon_pngs} ${man_pages} ${KERBSIDE_DIST_OUT}/changelog.gz)

# The menu entry names the game's path, the unit the server's and its
# settings file: both are written when installing, for the prefix installed to.
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_game_entry.cmake COMPONENT game)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_server_service.cmake COMPONENT server)
