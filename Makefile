# Set-up and everyday commands. `make run` plays the demo game, `make test`
# runs every test (normal build, then again under ASan+UBSan, then each fuzz
# target briefly); `make fuzz` fuzzes every reader for FUZZ_SECONDS each.
# Both first install the Debian packages they lack.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
CI_FUZZ_SECONDS ?= 15
# The tests that run a program in a real window under a virtual X server.
WINDOWED_TESTS := '^(WindowedRun|WindowEvents|WindowGamepad|EditorWindow|EditorWindowSave|DemoWindowed|InstalledWindow|StatePanelWindow)\.'
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# `make test` (CI) turns every warning into an error, in all four builds;
# the other targets leave them warnings.
WERROR ?= OFF
# The browser build: `make web GAME=DIR` publishes another game folder.
WEB_DIR ?= build-web
GAME ?= game
WEB_TITLE ?= $(if $(filter game game/,$(GAME)),The Key of the Golden Hen,)
PORT ?= 8000
# Debian's node needs this for emcc.
EMSDK_ENV := NODE_PATH=/usr/share/nodejs
# The Windows build: its libraries, cross-built, and the wine prefix it runs in.
WINDOWS_DIR ?= build-windows
# `make install PREFIX=... DESTDIR=...`
PREFIX ?= /usr/local
# The browser engine that `make install` and `make deb` ship with quillmarsh-web.
WEB_ENGINE = $(abspath $(WEB_DIR))/engine

RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev \
                libpugixml-dev zlib1g-dev libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev
# The browser build (which make install and make deb need for quillmarsh-web),
# and its tests.
WEB_BUILD_PACKAGES := emscripten nodejs
WEB_PACKAGES := $(WEB_BUILD_PACKAGES) chromium python3
DEB_PACKAGES := dpkg-dev file
# The Windows build: the cross compiler, wine to run what it builds, zlib,
# dpkg-dev for the source packages of SDL2 and libpng, nsis and zip for the package.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 libz-mingw-w64-dev dpkg-dev cmake \
                    googletest debian-archive-keyring nsis zip
# The install tests build the package, check it with lintian and run the
# desktop-entry and metadata validators.
TEST_PACKAGES := $(RUN_PACKAGES) $(DEB_PACKAGES) xvfb xauth xdotool imagemagick python3-pil netpbm tiled clang libclang-rt-dev \
                 lintian appstream desktop-file-utils groff-base neovim $(WEB_PACKAGES) $(WINDOWS_PACKAGES)

.PHONY: all run test bench clean deps-run deps-test deps-web deps-web-test deps-deb build install deb fuzz fuzz-build art \
        screenshots web web-serve web-test windows-deps windows windows-package windows-test

all: build

define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))
	$(call install_npm)
	cd tests/editors && npm ci --no-audit --no-fund --loglevel=error

# npm may come with node itself; Debian's own package only when it does not.
define install_npm
	@command -v npm >/dev/null || { if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq npm; }
endef

deps-web:
	$(call install_missing,$(WEB_BUILD_PACKAGES))

deps-web-test:
	$(call install_missing,$(WEB_PACKAGES))
	$(call install_npm)

deps-deb:
	$(call install_missing,$(DEB_PACKAGES))

build: deps-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DQM_WEB_ENGINE_DIR=$(WEB_ENGINE) -DQM_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game and the tools into PREFIX/bin and PREFIX/share; DESTDIR=... stages them elsewhere.
# quillmarsh-web's browser engine comes from the browser build, so both build it first.
install: web
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# build/quillmarsh_VERSION_ARCH.deb (the game) and build/quillmarsh-tools_VERSION_ARCH.deb
deb: web deps-deb
	cd $(BUILD_DIR) && cpack -G DEB

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: there is no display here (DISPLAY and WAYLAND_DISPLAY are not set)."; \
	  echo "The game can still run headless, for example:"; \
	  echo "  ./$(BUILD_DIR)/quillmarsh --headless --game-dir game --keys tests/demo/walkthrough.keys --until-ms 60000 --screenshot end.png"; \
	  echo "and docs/screenshots/ shows what it looks like (docs/headless-runs.md, README.md)."; \
	  exit 1; \
	fi
	./$(BUILD_DIR)/quillmarsh --game-dir game

test: WERROR = ON
test: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DQM_WEB_ENGINE_DIR=$(WEB_ENGINE) -DQM_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory web WERROR=$(WERROR)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --output-log ctest.log
	$(MAKE) --no-print-directory web-test WERROR=$(WERROR)
	$(MAKE) --no-print-directory windows-test WERROR=$(WERROR)
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF -DQM_WEB_ENGINE_DIR=$(WEB_ENGINE) -DQM_WERROR=$(WERROR)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E $(WINDOWED_TESTS) --output-log ctest.log
# The X and D-Bus client libraries of the windowed tests keep memory to the
# end: no leak check there, every other report still fails the run.
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R $(WINDOWED_TESTS) --output-log ctest-windowed.log
	$(MAKE) --no-print-directory fuzz-build WERROR=$(WERROR)
	fuzz/run $(FUZZ_DIR) $(CI_FUZZ_SECONDS) $(FUZZ_JOBS)
	@echo "== make test summary"
	@echo "normal build:  $$(grep -h 'tests passed' $(BUILD_DIR)/ctest.log)"
	@echo "ASan + UBSan:  $$(grep -h 'tests passed' $(ASAN_DIR)/ctest.log) (windowed: $$(grep -h 'tests passed' $(ASAN_DIR)/ctest-windowed.log))"
	@echo "browser:       $$(grep -h '^# pass' $(WEB_DIR)/browser-test.log | cut -c3-), $$(grep -h '^# fail' $(WEB_DIR)/browser-test.log | cut -c3-)"
	@echo "Windows/wine:  $$(grep -h '^\[  PASSED  \]' $(WINDOWS_DIR)/tests.log | cut -c14- | cut -d' ' -f1) passed, $$(grep -h '^\[  SKIPPED \] [0-9]' $(WINDOWS_DIR)/tests.log | cut -c14- | cut -d' ' -f1) skipped (Linux only)"
	@echo "fuzz targets:  $$(grep -c ' ok$$' $(FUZZ_DIR)/fuzz-summary.txt) ran $(CI_FUZZ_SECONDS)s each without a failure"

fuzz-build: deps-test
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_WERROR=$(WERROR)
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Rewrites game/ from art/ and maps-src/ (pictures, font, map, converted sheets).
art: build
	cmake --build $(BUILD_DIR) --target art

# Rewrites the README's pictures of the demo game from headless runs.
screenshots: build
	tools/walkthrough/screenshots.sh $(BUILD_DIR) docs/screenshots

bench: build
	./$(BUILD_DIR)/bench/quillmarsh_bench
	./$(BUILD_DIR)/tools/bench/quillmarsh-bench --game-dir game
	tools/bench/time_day.sh $(BUILD_DIR)

# The engine in a page: build-web/engine/ holds the browser engine's files
# (what quillmarsh-web copies, the program's icon among them), build-web/page/
# the page of the demo game (GAME=DIR for another) and nothing else.
web: build deps-web
	$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=$(WERROR)
	$(EMSDK_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	cp $(BUILD_DIR)/icons/hicolor/32x32/apps/quillmarsh.png $(WEB_DIR)/engine/favicon.png
	./$(BUILD_DIR)/tools/web/quillmarsh-web $(GAME) $(WEB_DIR)/page --engine $(WEB_DIR)/engine --title "$(WEB_TITLE)"

web-serve: web
	@echo "Serving $(WEB_DIR)/page/ at http://127.0.0.1:$(PORT)/ (Ctrl+C ends it)"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/page

# The browser tests: Debian's chromium, headless, driven by puppeteer-core
# from the lock file (it downloads no browser).
web-test: web deps-web-test
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && QM_BUILD_DIR=$(abspath $(BUILD_DIR)) QM_WEB_DIR=$(abspath $(WEB_DIR)) \
	  node --test --test-reporter=tap > $(abspath $(WEB_DIR))/browser-test.log 2>&1; \
	  code=$$?; cat $(abspath $(WEB_DIR))/browser-test.log; exit $$code

# SDL2 and libpng from Debian's source packages, and GoogleTest, cross-built
# for 64-bit Windows into WINDOWS_DIR/deps/prefix (once: a second run does nothing).
windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))
	cmake/windows/build_deps.sh $(WINDOWS_DIR) $(JOBS)

# Every program and tool, and the test program, as 64-bit Windows programs in
# WINDOWS_DIR/engine (quillmarsh.exe, tools/map/quillmarsh-map.exe, ...).
windows: windows-deps
	cmake -S . -B $(WINDOWS_DIR)/engine -DCMAKE_TOOLCHAIN_FILE=cmake/windows/toolchain.cmake \
	  -DQM_WINDOWS_DIR=$(abspath $(WINDOWS_DIR)) -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=$(WERROR)
	cmake --build $(WINDOWS_DIR)/engine -j $(JOBS)

# WINDOWS_DIR/package/quillmarsh-VERSION-windows-x64.zip and its NSIS
# installer (-setup.exe): the programs, the tools, the demo game, the manual
# and the browser engine.
windows-package: windows web
	cmake/windows/package.sh $(WINDOWS_DIR) $(WEB_DIR)/engine

# The Windows build's tests under wine, headless, once and without sanitizers;
# the walkthrough is compared with the native build's, the installer
# installs, plays and uninstalls.
windows-test: windows-package build
	cmake/windows/run_tests.sh $(WINDOWS_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build-*
