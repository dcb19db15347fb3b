#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at the same time, one process each.
#   scripts/fuzz.sh BUILD_DIR SECONDS short|long
# short: a fresh corpus grown from the seeds and the regressions (make test);
# long:  the corpus kept in BUILD_DIR/fuzz/corpus between runs (make fuzz).
# Fails when a target finds a crash, leak, timeout (10 s an input) or an
# input that needs more than 2 GB; what it found is kept under findings/.
set -u
build=$(cd "$1" && pwd)
secs=$2
mode=${3:-short}
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/fuzz/bin
seeds=$build/fuzz/seeds
out=$build/fuzz/run-$mode
rm -rf "$out"
mkdir -p "$out"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$src/tests/sanitizer/ubsan.supp"
export LSAN_OPTIONS="suppressions=$src/tests/sanitizer/lsan.supp:print_suppressions=0"

netless=()
if unshare -n true 2>/dev/null; then
    netless=(unshare -n)
elif unshare -rn true 2>/dev/null; then
    netless=(unshare -rn)
fi

names=()
pids=()
for t in strings diagram payload thumb shapes video; do
    if [ "$mode" = long ]; then corpus=$build/fuzz/corpus/$t; else corpus=$out/corpus/$t; fi
    mkdir -p "$corpus" "$out/findings/$t"
    args=(-max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
          -print_final_stats=1 -artifact_prefix="$out/findings/$t/" "$corpus" "$seeds/$t")
    [ -d "$src/fuzz/regressions/$t" ] && args+=("$src/fuzz/regressions/$t")
    [ "$t" = strings ] && args=(-dict="$src/fuzz/strings.dict" "${args[@]}")
    run=("$bin/fuzz_$t")
    if [ "$t" = video ]; then
        if [ ${#netless[@]} -eq 0 ]; then
            echo "fuzz_video: skipped, no network namespace (unshare -n refused)"
            continue
        fi
        run=("${netless[@]}" "${run[@]}")
    fi
    "${run[@]}" "${args[@]}" >"$out/$t.log" 2>&1 &
    pids+=($!)
    names+=("$t")
done

fail=0
printf "%-8s %10s %8s %6s %6s %7s %s\n" target execs "execs/s" cov ft corpus findings
for i in "${!pids[@]}"; do
    wait "${pids[$i]}"
    rc=$?
    t=${names[$i]}
    log=$out/$t.log
    execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | grep ' cov: ' | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
    found=$(find "$out/findings/$t" -type f | wc -l)
    printf "%-8s %10s %8s %6s %6s %7s %s\n" "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$found"
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        fail=1
        echo "---- fuzz_$t failed (exit $rc), log $log:"
        grep -E 'ERROR|SUMMARY|==[0-9]+==|runtime error|Test unit written|#[0-9]+ 0x' "$log" | head -40
    fi
done
exit $fail
