# Sourced by the packaging tests: their two arguments, a scratch folder removed
# at the end, and `fail`.
#   SCRIPT BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
