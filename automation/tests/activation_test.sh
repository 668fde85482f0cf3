#!/usr/bin/env bash
# Starts the built program by activation on a private session bus (the
# activation file in the build folder names it), drives it with gdbus as a
# client program would and checks every reply and the graph file; then ends
# the program it started.
# Usage: activation_test.sh <services folder> <samples folder>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  services="$1"
  samples="$2"
  if ! command -v dbus-run-session >/dev/null || ! command -v gdbus >/dev/null; then
    echo "dbus-run-session or gdbus is not installed"
    exit 77
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  cat >"$work/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  # The activated program inherits this environment from the bus.
  export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  dbus-run-session --config-file="$work/bus.conf" -- bash "$0" --inside "$samples" "$work"
  exit $?
fi

samples="$2"
work="$3"
dest=org.ql518300c.QL518300C
pid=""
end_program() {
  if [[ "$pid" =~ ^[0-9]+$ ]]; then kill "$pid" 2>/dev/null || true; fi
}
trap end_program EXIT

call() {
  local method="$1"
  shift
  gdbus call --session --dest "$dest" --object-path /QL518300C_IF --method "org.ql518300c.QL518300C_IF.$method" "$@"
}
failures=0
expect() {
  local want="$1"
  shift
  local got
  got="$(call "$@" 2>&1)" || true
  if [ "$got" = "$want" ]; then
    echo "ok   $1 -> $got"
  else
    echo "FAIL $1: want $want, got $got"
    failures=$((failures + 1))
  fi
}

# The first call starts the program.
expect "(int16 0,)" AddSpecialMainMenu "Client"
pid="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID "$dest" | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')"
echo "program started by activation: pid $pid"
expect "(int16 0,)" AddSpecialSubMenu "Run" 0
expect "(int16 1,)" AddSpecialSubMenu "Eleventh" 10
expect "(int16 0,)" FileOpen "$samples/ql__pair_A_to_B_1550.sor" 1
expect "(int16 3,)" FileOpen "samples/ql__pair_A_to_B_1550.sor" 1
expect "(int16 0,)" SetBothEndMeasureParameter 1 1 0 false "[0, 0]" "['East', 'West']" "[false, false]" "[0, 0]" \
  false 0.0 0.0 0.0 false 0.0
expect "(int16 0,)" BothEndMeasureStart
expect "(int16 0,)" BothEndMeasureReferenceFileOpen "$samples/ql__pair_A_to_B_1550.sor" \
  "$samples/ql__pair_B_to_A_1550.sor"
expect "(int16 0,)" BothEndMeasureFileOpen "$samples/ql__pair_A_to_B_1550.sor" "$samples/ql__pair_B_to_A_1550.sor"
expect "(int16 0,)" BothEndMeasureExecute
result="$(call GetBothEndMeasureResult 0)"
echo "GetBothEndMeasureResult 0 -> $result"
case "$result" in
"(int16 0, "*) ;;
*)
  echo "FAIL GetBothEndMeasureResult"
  failures=$((failures + 1))
  ;;
esac
expect "(int16 0,)" GetWaveFile "$work/graph.svg"
if grep -q "<svg" "$work/graph.svg" 2>/dev/null; then
  echo "ok   graph.svg is an SVG file of $(wc -c <"$work/graph.svg") bytes"
else
  echo "FAIL graph.svg was not written as SVG"
  failures=$((failures + 1))
fi
expect "(int16 0,)" BothEndMeasureEnd
expect "(int16 1,)" BothEndMeasureEnd

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
