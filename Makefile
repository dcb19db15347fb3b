# Entry points: `make run` and `make test`. Both install what they need first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 600
SOAK_MINUTES ?= 10
# The fuzz build needs clang and its libFuzzer runtime (libclang-rt-14-dev).
HAVE_FUZZ := $(shell command -v clang++ >/dev/null 2>&1 && \
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 && echo yes)
TSAN_TESTS := ^(motrel_|sdk_|camera_|live_tst_record|stress_)
# It forks a child that starts threads, which ThreadSanitizer cannot follow.
TSAN_SKIP := ^motrel_tst_record_writefail$$
TSAN_ENV := TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$(CURDIR)/tests/sanitizer/tsan.supp"

.PHONY: run test deps build build-asan build-fuzz build-tsan fuzz fuzz-short tsan soak clean bench format

deps:
	bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZE_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/out/lumerin

$(TSAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZE_TSAN=ON

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZE_FUZZ=ON

build-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target ze_tsan_tests

# The fuzz targets (and their seeds) only, not the whole program.
ifeq ($(HAVE_FUZZ),yes)
build-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target ze_fuzz
fuzz-short: build-fuzz
	bash scripts/fuzz.sh $(FUZZ_BUILD) 30 short
fuzz: build-fuzz
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) long
else
build-fuzz fuzz-short fuzz:
	@echo "fuzz build skipped: clang or libclang-rt-14-dev is not installed"
endif

tsan: build-tsan
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)' -E '$(TSAN_SKIP)'

# The real main window on the stand-in camera for SOAK_MINUTES; figures and
# the CSV (RSS, threads, open files every 5 s) land in $(BUILD)/soak.
soak: build
	mkdir -p $(BUILD)/soak
	cd $(BUILD)/soak && home=$$(mktemp -d) && \
	  HOME=$$home QT_QPA_PLATFORM=offscreen ../tests/bin/ze_soak $(SOAK_MINUTES) soak.csv; \
	  rc=$$?; rm -rf "$$home"; exit $$rc

test: build build-asan build-tsan build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory fuzz-short

bench: build
	@echo "benchmarks in $(BUILD)/bench/bin"
	@for b in $(BUILD)/bench/bin/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

# Formats only the lines changed since the last commit.
format:
	git clang-format --style=file HEAD
