# Included from app/CMakeLists.txt (and from the tests when the app folder does
# not include it yet): the command line and the game's configuration entries,
# kept out of main so the tests can link them.
add_library(kerbside_options STATIC ${CMAKE_CURRENT_LIST_DIR}/options.cpp)
target_link_libraries(kerbside_options PUBLIC CLI11::CLI11 PRIVATE game_build_index)
kerbside_target(kerbside_options)

add_library(kerbside_game_config STATIC ${CMAKE_CURRENT_LIST_DIR}/game_config.cpp ${CMAKE_CURRENT_LIST_DIR}/display_settings.cpp)
target_link_libraries(kerbside_game_config PUBLIC kerbside_options engine_app engine_media engine_prefs engine_core PRIVATE protocol)
kerbside_target(kerbside_game_config)

# The "auto" picture quality.
add_library(kerbside_auto_quality STATIC ${CMAKE_CURRENT_LIST_DIR}/auto_quality.cpp)
target_link_libraries(kerbside_auto_quality PUBLIC kerbside_game_config)
kerbside_target(kerbside_auto_quality)

# --dump-prefs, --export-profile and --import-profile.
add_library(kerbside_profile_commands STATIC ${CMAKE_CURRENT_LIST_DIR}/profile_commands.cpp)
target_link_libraries(kerbside_profile_commands PUBLIC engine_prefs engine_app game_profile)
kerbside_target(kerbside_profile_commands)
