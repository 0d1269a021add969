# make, make build: build the program at build/matgame
# make run: build and start the program in run/ (the student's working folder)
# make test: build with sanitizers and run every test
# make package: the Debian package build/matgame_VERSION_ARCH.deb
# make fuzz [SECONDS=n]: run each fuzzer longer; make bench: benchmarks

JOBS ?= $(shell nproc)
# The e2e tests mostly wait for the program, so more of them run at once.
E2E_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))
export JOBS

# Quiet: the compiler's messages and the progress, no make or CMake chatter.
MAKEFLAGS += --no-print-directory
# CMake's own messages and errors go to stderr; its chatter to stdout.
CONFIGURE = cmake --log-level=WARNING -S .
TEST_OPTIONS = -DCMAKE_BUILD_TYPE=Debug -DMATGAME_TESTS=ON \
  -DMATGAME_SANITIZE=ON -DMATGAME_WERROR=ON

.DEFAULT_GOAL := build
.PHONY: build run test package fuzz bench clean

build:
	@tools/install-deps.sh build
	@$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	@mkdir -p run
	@# Exit code 1 is the menu's own way out, not a failure.
	@cd run && ../build/matgame || [ $$? -eq 1 ]

# Both ctest runs go to the end (at a terminal, one progress line each and
# the failures), then the skipped tests say why.
test:
	@tools/install-deps.sh build test package
	@$(CONFIGURE) -B build-test $(TEST_OPTIONS) >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && \
	  ctest -LE e2e -j $(JOBS) --timeout 600 --output-on-failure --progress \
	    --output-junit unit.xml; unit=$$?; \
	  ctest -L e2e -j $(E2E_JOBS) --timeout 600 --output-on-failure --progress \
	    --output-junit e2e.xml; e2e=$$?; \
	  python3 ../tools/skip-reasons.py unit.xml e2e.xml; \
	  [ $$unit -eq 0 ] && [ $$e2e -eq 0 ]
	@tools/run-fuzzers.sh 20

package: build
	@tools/install-deps.sh package
	@cd build && cpack -G DEB

fuzz:
	@tools/install-deps.sh build test
	@tools/run-fuzzers.sh $(or $(SECONDS),300)

# Speed and size figures: the solvers and the exact solution beside their
# references, the start (time and memory) beside a minimal ncursesw program,
# the teacher's commands as processes beside glpsol and solve, and the bytes
# the terminal back end sends per key.
bench: build
	@tools/install-deps.sh test
	@$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DMATGAME_BENCH=ON >/dev/null
	@cmake --build build-bench --target bench_solvers bench_exact bench_minimal_splash -j $(JOBS)
	@build-bench/bench/bench_solvers
	@build-bench/bench/bench_exact
	@python3 bench/startup.py build/matgame build-bench/bench/bench_minimal_splash
	@python3 bench/processes.py build/matgame
	@python3 tests/e2e/bytes_per_key.py build/matgame

clean:
	rm -rf build build-test build-fuzz build-bench
