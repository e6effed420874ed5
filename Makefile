# Fendrel: `make run` starts the program, `make test` runs the whole test suite.
# Every target installs missing packages first and rebuilds only what changed.
BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= 2

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench fuzz clean

deps:
	@scripts/deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@if [ -x $(BUILD)/app/fendrel ]; then $(BUILD)/app/fendrel; \
	 else $(BUILD)/cli/fendrel-report; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

# Each libFuzzer target for FUZZ_SECONDS, built with clang in FUZZ_BUILD.
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
