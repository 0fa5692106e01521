#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format, or with --check says
# which files differ from it (and fails), as CI does. Tables laid out by hand stand between
# "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
      echo "not formatted: $f (tools/format.sh formats it)"
      bad=1
    fi
  done
  exit "$bad"
fi
clang-format -i "${files[@]}"
