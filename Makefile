# Two entry points: `make run` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-build bench clean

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

clean:
	rm -rf build build-test build-bench
