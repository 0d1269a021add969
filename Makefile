# make run: build and start the program in run/ (the student's working folder)
# make test: build with sanitizers and run every test
# make build: build the program at build/matgame
# make fuzz [SECONDS=n]: run each fuzzer longer; make bench: benchmarks

JOBS ?= $(shell nproc)

.PHONY: deps build run test fuzz bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	mkdir -p run
	@# Exit code 1 is the menu's own way out, not a failure.
	@cd run && ../build/matgame || [ $$? -eq 1 ]

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMATGAME_TESTS=ON -DMATGAME_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 600
	tools/run-fuzzers.sh 20

fuzz: deps
	tools/run-fuzzers.sh $(or $(SECONDS),300)

# Speed and size figures: the simplex and the exact solution benchmarks, and
# the bytes the terminal back end sends per key.
bench: build
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMATGAME_BENCH=ON
	cmake --build build-bench --target bench_simplex bench_exact -j $(JOBS)
	build-bench/bench/bench_simplex
	build-bench/bench/bench_exact
	python3 tests/e2e/bytes_per_key.py build/matgame

clean:
	rm -rf build build-test build-fuzz build-bench
