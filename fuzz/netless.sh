#!/bin/sh
# Runs a command without network access: FFmpeg's playlist demuxers follow
# addresses found inside a file. Where a network namespace is refused the
# command is skipped (exit 77), saying so.
if unshare -n true 2>/dev/null; then
    exec unshare -n "$@"
elif unshare -rn true 2>/dev/null; then
    exec unshare -rn "$@"
fi
echo "skipped: no network namespace (unshare -n refused): $*"
exit 77
