# The two everyday commands: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
SAMPLE ?= samples/office.pln
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench bench-million install docs clean fuzz

setup:
	./scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/molvex-plan-editor $(SAMPLE)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Installs both programs, the desktop entry, the icon and the *.pln MIME type, and the
# plan library for host programs (libmolvexplan.so, include/molvex/, its CMake package and
# molvexplan.pc), from a build folder of its own without tests and benchmarks.
PREFIX ?= /usr/local
INSTALL_BUILD_DIR ?= build-install
install: setup
	cmake -S . -B $(INSTALL_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMOLVEX_BUILD_TESTS=OFF -DMOLVEX_BUILD_BENCH=OFF
	cmake --build $(INSTALL_BUILD_DIR) -j $(JOBS)
	cmake --install $(INSTALL_BUILD_DIR) --prefix $(PREFIX)

# The reference of the public headers (include/molvex/) in $(BUILD_DIR)/docs/html.
docs: configure
	cmake --build $(BUILD_DIR) --target docs

bench: build
	./bench/run $(BUILD_DIR)

# A plan of 1,000,000 objects read, drawn, hit and written, and edited in the editor's
# window (minutes; MOLVEX_MILLION_PLAN and MOLVEX_FRAME_PLAN name a ready file, else one
# is generated).
bench-million: build
	mkdir -p $(BUILD_DIR)/bench-results
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/bench_MillionBench --benchmark_counters_tabular=true \
	  --benchmark_out=$(BUILD_DIR)/bench-results/bench_MillionBench.json --benchmark_out_format=json
	QT_QPA_PLATFORM=offscreen MOLVEX_FRAME_OBJECTS=1000000 $(BUILD_DIR)/bin/bench_FrameBench \
	  --benchmark_counters_tabular=true \
	  --benchmark_out=$(BUILD_DIR)/bench-results/bench_FrameBenchMillion.json --benchmark_out_format=json

# libFuzzer programs (clang, ASan, UBSan) in build-fuzz, each run for FUZZ_SECONDS, then
# the editor's random-sequence run for as long.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 180
fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMOLVEX_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)
	./fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)
	$(MAKE) fuzz-editor

# Random user steps on the editor window under the sanitizers (the gcc build's
# test_editor_asan), for FUZZ_SECONDS.
.PHONY: fuzz-editor
fuzz-editor: configure
	cmake --build $(BUILD_DIR) --target test_editor_asan -j $(JOBS)
	./fuzz/monkey $(BUILD_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(INSTALL_BUILD_DIR)

# The SVG renderers from npm the export is compared with (bench/peers; bench/export-vs-svg
# also installs them on first use).
.PHONY: bench-peers
bench-peers:
	npm ci --prefix bench/peers --no-audit --no-fund
