#!/bin/bash
# Pictures of the launch, menu and tab pages, the lessons and the glossary at
# 1920x1080 and 1280x720, taken on a virtual X server, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" -j4 --target ze_screenshots
OUT=docs/screenshots
TOOL="$BUILD/tools/ze_screenshots"
shoot() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$TOOL" "$PWD" "$OUT" "$BUILD/res/lessons" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$TOOL" "$PWD" "$OUT" "$BUILD/res/lessons" "$@"
  fi
}
shoot 1920 1080 1.0
shoot 1280 720 0.6666667
