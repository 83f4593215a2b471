# Two entry points: `make run` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-build bench deb fuzz clean

deps:
	bash scripts/deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKORVANE_TESTS=OFF -DSKORVANE_BENCH=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/game/skorvane

test-build: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSKORVANE_SANITIZE=ON -DSKORVANE_BENCH=OFF
	cmake --build build-test -j $(JOBS)

test: test-build
	cd build-test && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSKORVANE_TESTS=OFF -DSKORVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bash bench/ratios.sh build-bench

# The Debian packages (skorvane, skorvane-data) into build-deb/, built from a copy of the tree.
deb: deps
	bash scripts/deb.sh build-deb -j$(JOBS)

# Every fuzz target for FUZZ_TIME seconds (FUZZ_TARGETS picks some); not part of make test or CI.
# Inputs that crash or hang land in fuzz/regressions/<target>/, which make test replays.
FUZZ_TIME ?= 60
FUZZ_TARGETS ?=
fuzz:
	@command -v clang++-14 >/dev/null || { echo "make fuzz needs clang-14 and libclang-rt-14-dev"; exit 2; }
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKORVANE_FUZZ=ON \
	  -DSKORVANE_TESTS=OFF -DSKORVANE_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_TIME) $(FUZZ_TARGETS)

clean:
	rm -rf build build-test build-bench build-fuzz build-deb
