# The application menu's entry, naming the installed game.
kerbside_install_configured("${KERBSIDE_SOURCE_DIR}/dist/${KERBSIDE_APP_ID}.desktop.in" "${KERBSIDE_APP_ID}.desktop"
                            "${kerbside_prefix}/${KERBSIDE_DATADIR}/applications")
