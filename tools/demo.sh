#!/usr/bin/env bash
# Builds the door and runs it on the bundled demo BBS in this terminal, as a local
# session: this terminal is the caller's screen and keyboard and the sysop's console.
# The demo BBS is made fresh before the run (so its mailer calls are today's) and again
# after it, so the next run finds it as the BBS would leave it. Words and options given
# to this script go to the door (tools/demo.sh --check, tools/demo.sh O I).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zeb demo_bbs >/dev/null

demo="$build/demo"
make_demo() { "$build/tools/make_demo_bbs" "$root/demo/demo-bbs.txt" "$demo"; }
make_demo
status=0
(
  cd "$demo/node1"
  exec env -u DORINFO -u DORNODE RA="$demo/system" FD="$demo/system/FD" "$build/zeb" "$@"
) || status=$?
echo "The door ended with exit code $status. What it wrote in the BBS log:"
cat "$demo/system/RA1.LOG" 2>/dev/null || echo "(nothing)"
make_demo
exit "$status"
