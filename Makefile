# The two everyday commands: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
SAMPLE ?= samples/office.pln
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench install clean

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

# Installs both programs, the desktop entry, the icon and the *.pln MIME type.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	./bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
