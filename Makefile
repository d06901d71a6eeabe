# A thin wrapper over scripts/install-deps, CMake and CTest.
#   make run    build and start the app
#   make test   build and test, then the same under AddressSanitizer and UBSan
#   make build  build the app and the tests in build/
#   make bench  the app under Xvfb beside an empty window (BENCH_SHORT=1: one short run,
#               BENCH_RUNS=N: runs per size)
#   make clean  remove the build folders

SHELL      := bash
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# How long each fuzz target runs in fuzz-short; fuzz runs them until stopped.
FUZZ_SECONDS ?= 20
# The fuzzer's seed: 0 picks a new one each run; CI fixes one so that its runs repeat.
FUZZ_SEED ?= 0
FUZZ_TARGETS := address startup pictures stored
JOBS       := $(shell nproc)
CTEST      = ctest --output-on-failure -j$(JOBS)
# Tests draw offscreen unless the caller chose a platform.
TEST_ENV   = QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen}

.PHONY: all deps build run test bench bench-short monkey fuzz fuzz-short fuzz-build clean

all: build

deps:
	scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAYTILES_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/daytiles

test: build $(ASAN_BUILD)/CMakeCache.txt
	$(TEST_ENV) $(CTEST) --test-dir $(BUILD)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	$(TEST_ENV) $(CTEST) --test-dir $(ASAN_BUILD)

# The long random play under AddressSanitizer and UBSan: MONKEY_EVENTS events shared by
# MONKEY_JOBS runs at once, each on seeds of its own, printing the rate and what it found as it
# goes (each line marked with its run).
MONKEY_EVENTS ?= 1000000
MONKEY_JOBS   ?= 4
monkey: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target daytiles_tests
	@pids=(); for j in $$(seq 0 $$(($(MONKEY_JOBS) - 1))); do \
	  ( set -o pipefail; $(TEST_ENV) DAYTILES_MONKEY_EVENTS=$$(($(MONKEY_EVENTS) / $(MONKEY_JOBS) + (j < $(MONKEY_EVENTS) % $(MONKEY_JOBS)))) \
	    DAYTILES_MONKEY_FIRST_SEED=$$((1000 + 1000 * j)) $(ASAN_BUILD)/tests/daytiles_tests \
	    --gtest_filter='LongRandomPlay.*' 2>&1 | sed -u "s/^/[run $$j] /" ) & pids+=($$!); \
	done; fail=0; for p in "$${pids[@]}"; do wait $$p || fail=1; done; exit $$fail

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DDAYTILES_FUZZ=ON -DDAYTILES_TESTS=OFF

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))

# Each target from its seeds (tests/fuzz/corpus/NAME) for FUZZ_SECONDS; new finds go to
# $(FUZZ_BUILD)/corpus, crashes to $(FUZZ_BUILD)/crashes.
fuzz-short: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  $(TEST_ENV) LSAN_OPTIONS=suppressions=tests/fuzz/lsan.supp $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t 2>&1 | \
	    grep -E '^(Done|stat::number_of_executed_units|==.*ERROR|SUMMARY)' ; \
	  test $${PIPESTATUS[0]} -eq 0 || exit 1; \
	done

# One target without a time bound, e.g. make fuzz FUZZ_TARGETS=startup; stop with Ctrl-C.
fuzz:
	$(MAKE) fuzz-short FUZZ_SECONDS=0

bench: build
	$(BUILD)/tools/bench/daytiles-bench --app $(BUILD)/daytiles --empty $(BUILD)/tools/bench/bench-empty-window \
	  $(if $(BENCH_SHORT),--short) $(if $(BENCH_RUNS),--runs $(BENCH_RUNS))

bench-short:
	$(MAKE) bench BENCH_SHORT=1

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
