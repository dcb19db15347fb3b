#!/bin/bash
# Pictures of the lesson cards, a highlighted part on each microscope, the
# camera how-to and glossary pages, taken on a virtual X server, into
# docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" -j4 --target ze_lessonshots
OUT=docs/screenshots
TOOL="$BUILD/tools/ze_lessonshots"
shoot() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$TOOL" "$PWD" "$OUT" "$BUILD/res/lessons" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$TOOL" "$PWD" "$OUT" "$BUILD/res/lessons" "$@"
  fi
}
shoot 1920 1080 1.0
shoot 1280 720 0.6666667
