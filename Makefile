# Fendrel: `make run` starts the program, `make test` runs the whole test suite,
# `make package` builds the Debian package, `make bench` runs the benchmarks.
# Every target installs missing packages first and rebuilds only what changed.
BUILD       ?= build
BENCH_BUILD ?= build-bench
CMAKE_ARGS  ?=
JOBS        ?= 2

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench package fuzz clean

deps:
	@scripts/deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only the programs: the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target fendrel_programs
	@if [ -x $(BUILD)/app/fendrel ]; then $(BUILD)/app/fendrel; \
	 else $(BUILD)/cli/fendrel-report; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# In a build folder of its own, so that its variants never touch $(BUILD).
bench: deps
	@test -f $(BENCH_BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BENCH_BUILD) -DFENDREL_BUILD_BENCH=ON $(CMAKE_ARGS)
	@$(MAKE) --no-print-directory -C $(BENCH_BUILD)/bench -j$(JOBS)
	@scripts/run-benchmarks.sh $(BENCH_BUILD)

# fendrel_<version>-1_<arch>.deb in $(BUILD), installing under /usr.
package: build
	@cd $(BUILD) && cpack -G DEB

# Each libFuzzer target for FUZZ_SECONDS, built with clang in FUZZ_BUILD.
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(BENCH_BUILD)-online
