# kerbside-server's settings file and systemd unit.
file(INSTALL DESTINATION "${kerbside_etcdir}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${KERBSIDE_SOURCE_DIR}/dist/server.toml")
kerbside_install_configured("${KERBSIDE_SOURCE_DIR}/dist/kerbside-server.service.in" "kerbside-server.service"
                            "${kerbside_unitdir}")
