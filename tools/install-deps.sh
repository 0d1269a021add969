#!/bin/sh
# Installs the missing Debian packages of the named lists (tools/packages-
# LIST.txt): through apt-get as root; otherwise it prints the command to run
# as root and fails. -n: as root, print the apt-get commands instead.
# Usage: tools/install-deps.sh [-n] LIST...
set -eu
set -f  # package names are words, never patterns
here=$(dirname "$0")
dry_run=false
if [ "${1:-}" = "-n" ]; then
  dry_run=true
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [-n] LIST..." >&2; exit 2; }
wanted=""
for list in "$@"; do
  file="$here/packages-$list.txt"
  [ -r "$file" ] || { echo "install-deps: no package list $file" >&2; exit 2; }
  wanted="$wanted $(sed -e 's/#.*//' "$file")"
done
missing=""
for pkg in $wanted; do
  case " $missing " in *" $pkg "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null |
      grep -q 'install ok installed'; then
    missing="$missing $pkg"
  fi
done
[ -n "$missing" ] || exit 0
install="apt-get install -y -q --no-install-recommends$missing"
if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root with:" >&2
  echo "  sudo apt-get update && sudo $install" >&2
  exit 1
fi
echo "Installing:$missing"
if $dry_run; then
  echo "apt-get update -q"
  echo "$install"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$install
