#!/usr/bin/env bash
# Runs the game once and checks its exit status and output, the way a player's
# run would be judged: expect_run.sh RC PATTERN [PATTERN...] -- COMMAND...
# RC is the exit status wanted ("nonzero" for any failure). Every PATTERN is an
# extended regular expression that must match some line of stdout+stderr; a
# PATTERN starting with "!" must match no line. A run that is to pass (RC 0)
# logs no error line ("kerbside error: ..."), unless one of its patterns is the
# word "errors-expected", for the runs whose point is an error reported.
set -uo pipefail
want_rc=$1
shift
patterns=()
while [[ $# -gt 0 && $1 != "--" ]]; do
  patterns+=("$1")
  shift
done
shift
output=$("$@" 2>&1)
rc=$?
status=0
if [[ $want_rc == nonzero ]]; then
  if [[ $rc -eq 0 ]]; then echo "expected a failing exit status, got 0"; status=1; fi
elif [[ $rc -ne $want_rc ]]; then
  echo "expected exit status $want_rc, got $rc"
  status=1
fi
errors_expected=0
for p in "${patterns[@]}"; do [[ $p == errors-expected ]] && errors_expected=1; done
if [[ $want_rc == 0 && $errors_expected -eq 0 ]] && grep -Eq -- "^kerbside error:" <<<"$output"; then
  echo "the run logged an error line: $(grep -Em1 -- "^kerbside error:" <<<"$output")"
  status=1
fi
for p in "${patterns[@]}"; do
  [[ $p == errors-expected ]] && continue
  if [[ $p == !* ]]; then
    if grep -Eq -- "${p:1}" <<<"$output"; then echo "output should not match: ${p:1}"; status=1; fi
  elif ! grep -Eq -- "$p" <<<"$output"; then
    echo "output does not match: $p"
    status=1
  fi
done
if [[ $status -ne 0 ]]; then
  echo "---- command: $*"
  echo "---- output:"
  echo "$output"
fi
exit $status
