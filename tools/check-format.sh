#!/bin/sh
# Fails, naming the files, when a C++ source of the tree does not follow
# .clang-format. Usage: tools/check-format.sh [source folder]
set -eu
top=${1:-$(dirname "$0")/..}
cd "$top"
bad=$(find app bench data formula kit methods reduce reports rt texts tests ui \
  \( -name '*.cpp' -o -name '*.h' \) -print | sort | while read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [ -n "$bad" ]; then
  echo "not formatted by .clang-format (clang-format -i them):"
  echo "$bad"
  exit 1
fi
