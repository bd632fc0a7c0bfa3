# Thin wrapper around CMake: `make run` and `make test` work on a fresh clone.
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-sanitize bench package clean \
        windows-deps windows-configure windows test-windows

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/zensomat

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZENSOMAT_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zensomat zensomat_bench zensomat_class_test_window_bench zensomat_bare_qt_window
	$(BUILD_DIR)/bin/zensomat_bench
	$(BUILD_DIR)/bin/zensomat_class_test_window_bench
	python3 bench/start_up.py $(BUILD_DIR)/bin/zensomat $(BUILD_DIR)/bin/zensomat_bare_qt_window

package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Windows, cross-compiled with MinGW-w64 and tested under Wine. The dependencies are built
# once into the cache folder (scripts/windows/build-deps says where), outside the clone.
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_CACHE ?= $(or $(ZENSOMAT_WINDOWS_CACHE),$(or $(XDG_CACHE_HOME),$(HOME)/.cache)/zensomat-windows)

windows-deps: deps
	scripts/windows/install-tools
	scripts/windows/build-deps

windows-configure: windows-deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/scripts/windows/mingw-w64.cmake \
	  -DZENSOMAT_WINDOWS_PREFIX=$(WINDOWS_CACHE)/prefix \
	  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/scripts/windows/wine-run

windows: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	scripts/windows/package $(WINDOWS_BUILD_DIR)

test-windows: windows
	cd $(WINDOWS_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(WINDOWS_BUILD_DIR)
