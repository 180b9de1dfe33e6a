# kerbside_online_e2e(NAME [TIMEOUT S] RUNNER_OPTIONS...)
#
# A CTest entry "online.NAME" that runs a real kerbside-server and real game
# processes through tests/e2e/online_run.sh (its header lists the options):
# every player has its own profile, configuration and harness script, and the
# test fails naming the player, its exit status or time-out and its "script
# line N" message, with every log. TIMEOUT (default 120) bounds each game; the
# test itself gets 30 s more. The work folder is online/NAME in the calling
# directory's build folder. Example:
#
#   kerbside_online_e2e(pair_and_race TIMEOUT 90
#     --player creator ${scripts}/online_creator.txt --set "multiplayer.simulate=\"latency=50ms\""
#     --player joiner ${scripts}/online_joiner.txt --after 1 --expect "^net connected=true")
#
# A script that plays against another game runs its frames at real time
# (`pace real`): the network does.
set(KERBSIDE_ONLINE_RUN ${CMAKE_CURRENT_LIST_DIR}/online_run.sh CACHE INTERNAL "")

function(kerbside_online_e2e name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME online.${name}
    COMMAND ${KERBSIDE_ONLINE_RUN} --server $<TARGET_FILE:kerbside-server> --game $<TARGET_FILE:kerbside>
      --work ${CMAKE_CURRENT_BINARY_DIR}/online/${name} --timeout ${arg_TIMEOUT} ${arg_UNPARSED_ARGUMENTS})
  math(EXPR test_timeout "${arg_TIMEOUT} + 30")
  set_tests_properties(online.${name} PROPERTIES TIMEOUT ${test_timeout})
endfunction()
