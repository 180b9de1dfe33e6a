#!/usr/bin/env bash
# Runs online games end to end: a real kerbside-server on a free loopback port
# and one or more real game processes, each headless with its own profile,
# configuration and harness script, all at once.
#
#   online_run.sh --server SERVER --game GAME --work DIR [--timeout S]
#                 [--server-option ARG]... [--serverless]
#                 --player NAME SCRIPT [--set KEY=VALUE]... [--expect PATTERN]...
#                                      [--after S] [--kill-after S] [--arg ARG]...
#                 [--player NAME SCRIPT ...]...
#
# Each player gets DIR/NAME/ with a fresh profile/, config.toml and log (its
# stdout and stderr). config.toml points the game at the server
# (multiplayer.host, multiplayer.port, multiplayer.server = "external") and
# holds the player's --set lines, each a TOML key = value with a dotted key,
# e.g. --set 'multiplayer.simulate="latency=50ms loss=2%"' or
# --set standin_ads.first.rewarded.fill=false. --after S starts that player S
# seconds after the others; --kill-after S kills it (SIGKILL, as a crash or a
# pulled plug would) S seconds after it started, and then that death is what
# the run expects of it; --arg passes one more word to its command line.
# --expect PATTERN is an extended regular expression that must match a line of
# its log ("!PATTERN": must match none). --server-option passes a word to
# kerbside-server (e.g. --server-option --simulate --server-option latency=50ms).
# --serverless starts no server: the players get a free port and
# multiplayer.server = "auto", so the first to connect serves from its own
# process and the others find it.
#
# Every game runs under a time-out (--timeout, default 120 s); the run passes
# when every game exits 0, logs no error line ("kerbside error: ..."; --expect
# errors-expected allows them for that player) and every pattern matches. On a failure it names each
# failing player and why (its exit status or time-out, the harness's "script
# line N" message, a pattern that did not match) and prints every player's log
# and the server's.
#
# From CMake, kerbside_online_e2e() (online_run.cmake) wraps it as a test.
set -uo pipefail

die() {
  echo "online_run: $*" >&2
  exit 2
}

server="" game="" work="" timeout_s=120 serverless=0
server_options=()
names=() scripts=()
declare -A sets=() expects=() afters=() kills=() extra_args=()
current=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --server) server=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --server-option) server_options+=("$2"); shift 2 ;;
    --serverless) serverless=1; shift ;;
    --player)
      [[ $# -ge 3 ]] || die "--player needs a NAME and a SCRIPT"
      current=$2
      [[ $current =~ ^[A-Za-z0-9_-]+$ ]] || die "player name \"$current\" is not letters, digits, - or _"
      [[ -f $3 ]] || die "player $current: no script at $3"
      names+=("$current"); scripts+=("$(cd "$(dirname "$3")" && pwd)/$(basename "$3")")
      sets[$current]="" expects[$current]="" afters[$current]=0 kills[$current]="" extra_args[$current]=""
      shift 3 ;;
    --set | --expect | --after | --kill-after | --arg)
      [[ -n $current ]] || die "$1 before the first --player"
      [[ $# -ge 2 ]] || die "$1 needs a value"
      case $1 in
        --set) sets[$current]+="$2"$'\n' ;;
        --expect) expects[$current]+="$2"$'\n' ;;
        --after) afters[$current]=$2 ;;
        --kill-after) kills[$current]=$2 ;;
        --arg) extra_args[$current]+="$2"$'\n' ;;
      esac
      shift 2 ;;
    *) die "unknown option \"$1\"" ;;
  esac
done
[[ -x $game ]] || die "no game executable at \"$game\" (--game)"
[[ $serverless -eq 1 || -x $server ]] || die "no kerbside-server at \"$server\" (--server)"
[[ -n $work ]] || die "--work DIR is needed"
[[ ${#names[@]} -gt 0 ]] || die "no --player"

rm -rf "$work"
mkdir -p "$work"
server_pid=""
game_pids=()
stop_all() {
  for pid in "${game_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  [[ -n $server_pid ]] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
}
trap stop_all EXIT

# Starts kerbside-server on a free port and sets $port from its first line.
start_server() {
  local log=$1
  shift
  "$server" --port 0 --bind 127.0.0.1 "$@" >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
    [[ -n $port ]] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "online_run: kerbside-server did not start:" >&2
  cat "$log" >&2
  exit 1
}

port=""
if [[ $serverless -eq 1 ]]; then
  # A port that was free a moment ago: the server's own pick, then stopped.
  [[ -x $server ]] || die "--serverless still needs --server to find a free port"
  start_server "$work/port.log"
  kill -TERM "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_pid=""
  mode=auto
else
  start_server "$work/server.log" "${server_options[@]}"
  mode=external
fi

start_player() {
  local name=$1 script=$2 dir=$work/$1
  mkdir -p "$dir/profile"
  {
    echo "multiplayer.host = \"127.0.0.1\""
    echo "multiplayer.port = $port"
    echo "multiplayer.server = \"$mode\""
    printf '%s' "${sets[$name]}"
  } >"$dir/config.toml"
  local args=() killer=()
  while IFS= read -r a; do [[ -n $a ]] && args+=("$a"); done <<<"${extra_args[$name]}"
  # The inner timeout kills the game itself, so nothing of it outlives the kill.
  [[ -n ${kills[$name]} ]] && killer=(timeout --preserve-status --signal=KILL "${kills[$name]}")
  (
    sleep "${afters[$name]}"
    exec timeout --kill-after=5 "$timeout_s" "${killer[@]}" "$game" --headless --profile "$dir/profile" \
      --config "$dir/config.toml" --script "$script" "${args[@]}"
  ) >"$dir/log" 2>&1 &
  game_pids+=($!)
}

for i in "${!names[@]}"; do start_player "${names[$i]}" "${scripts[$i]}"; done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  wait "${game_pids[$i]}"
  rc=$?
  log=$work/$name/log
  if [[ -n ${kills[$name]} && $rc -eq 137 ]]; then
    : # killed as the run asked
  elif [[ $rc -eq 124 || $rc -eq 137 ]]; then
    echo "online_run: player $name timed out after $timeout_s s (${scripts[$i]})"
    status=1
  elif [[ -n ${kills[$name]} ]]; then
    echo "online_run: player $name was to be killed after ${kills[$name]} s but ended first with exit $rc" \
      "(${scripts[$i]})"
    status=1
  elif [[ $rc -ne 0 ]]; then
    why=$(grep -m1 '^script line' "$log")
    echo "online_run: player $name exited $rc (${scripts[$i]})${why:+: $why}"
    status=1
  fi
  if ! grep -qx -- "errors-expected" <<<"${expects[$name]}" && grep -Eq -- "^kerbside error:" "$log"; then
    echo "online_run: player $name logged an error line: $(grep -Em1 -- "^kerbside error:" "$log")"
    status=1
  fi
  while IFS= read -r p; do
    [[ -n $p || $p == errors-expected ]] || continue
    [[ $p == errors-expected ]] && continue
    if [[ $p == !* ]]; then
      grep -Eq -- "${p:1}" "$log" && { echo "online_run: player $name's log should not match: ${p:1}"; status=1; }
    elif ! grep -Eq -- "$p" "$log"; then
      echo "online_run: player $name's log does not match: $p"
      status=1
    fi
  done <<<"${expects[$name]}"
done
game_pids=()

if [[ $status -ne 0 ]]; then
  for name in "${names[@]}"; do
    echo "---- $name ($work/$name/log):"
    cat "$work/$name/log"
  done
  if [[ -f $work/server.log ]]; then
    stop_all
    server_pid=""
    echo "---- kerbside-server ($work/server.log):"
    cat "$work/server.log"
  fi
fi
exit $status
