#!/usr/bin/env bash
# tools/install_deps.sh as a new player meets it, on a machine of fakes:
# dpkg-query says which packages are missing, `id` who runs it, apt-get
# talks as much as the real one does (and fails where told to).
#   tests/install_deps_check.sh SOURCE_DIR
set -euo pipefail
script=$1/tools/install_deps.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/reveriscape-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail=0
check() { "$@" || { echo "FAIL ($case): $*"; fail=1; }; }
says_not() { ! grep -q "$1" <<<"$out" || { echo "FAIL ($case): says \"$1\""; fail=1; }; }

# A PATH of the fakes and the few real tools the script uses, so that a
# sudo on this machine stays out of sight unless a case puts in its own.
fakes=$work/bin
mkdir -p "$fakes"
for tool in grep mktemp tail rm env cat; do ln -s "$(command -v "$tool")" "$fakes/$tool"; done
cat >"$fakes/dpkg-query" <<'FAKE'
#!/bin/bash
# Installed, except the package named in FAKE_MISSING.
[ "${!#}" = "$FAKE_MISSING" ] || printf 'install ok installed'
FAKE
cat >"$fakes/id" <<'FAKE'
#!/bin/bash
echo "$FAKE_UID"
FAKE
cat >"$fakes/apt-get" <<'FAKE'
#!/bin/bash
for ((i = 1; i <= 1000; i++)); do echo "Get:$i http://deb.debian.org/debian bookworm/main package-$i"; done
if [ "$1" = install ] && [ -n "${FAKE_APT_FAILS:-}" ]; then
  echo "E: Unable to locate package $FAKE_MISSING"
  exit 100
fi
FAKE
cat >"$fakes/sudo.fake" <<'FAKE'
#!/bin/bash
[ "$1" = -v ] && exit 0
exec "$@"
FAKE
chmod +x "$fakes"/*

# run CASE UID SUDO(yes/no) [VAR=value...]: the script's output in $out, its status in $status
run() {
  case=$1 uid=$2 sudo=$3
  shift 3
  rm -f "$fakes/sudo"
  [ "$sudo" = yes ] && ln -s sudo.fake "$fakes/sudo"
  mkdir -p "$work/tmp"
  status=0
  out=$(env -i PATH="$fakes" TMPDIR="$work/tmp" FAKE_UID="$uid" FAKE_MISSING=libsdl2-ttf-dev "$@" \
    /bin/bash "$script" 2>&1) || status=$?
}

# Neither root nor sudo: the packages and the way to install them, not
# "sudo: command not found".
run NoRootNoSudo 1000 no
check [ "$status" -ne 0 ]
check grep -q "Missing Debian packages: libsdl2-ttf-dev" <<<"$out"
check grep -q "apt-get install libsdl2-ttf-dev" <<<"$out"
says_not "not found"

# A long install, as root or through sudo: one line a step, no log left.
for who in "AsRoot 0 no" "ThroughSudo 1000 yes"; do
  # shellcheck disable=SC2086
  run $who
  check [ "$status" -eq 0 ]
  check [ "$(wc -l <<<"$out")" -eq 2 ]
  check grep -q "Installing libsdl2-ttf-dev" <<<"$out"
  check [ -z "$(ls -A "$work/tmp")" ]
done

# A failing step: said so, with the log's end, which names the cause.
run InstallFails 0 no FAKE_APT_FAILS=1
check [ "$status" -ne 0 ]
check grep -q "E: Unable to locate package libsdl2-ttf-dev" <<<"$out"
check [ "$(wc -l <<<"$out")" -le 30 ]
check grep -q "$work/tmp/reveriscape-install" <<<"$out"

[ "$fail" = 0 ] && echo "install_deps: every case as expected"
exit "$fail"
