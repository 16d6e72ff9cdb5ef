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
WINDOWED_TESTS := '^(WindowedRun|WindowEvents|WindowGamepad|EditorWindow|DemoWindowed|DebugPanelWindow)\.'
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev \
                libpugixml-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
TEST_PACKAGES := $(RUN_PACKAGES) xvfb xauth xdotool imagemagick tiled clang libclang-rt-dev

.PHONY: all run test bench clean deps-run deps-test build fuzz fuzz-build art screenshots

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

build: deps-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: there is no display here (DISPLAY and WAYLAND_DISPLAY are not set)."; \
	  echo "The game can still run headless, for example:"; \
	  echo "  ./$(BUILD_DIR)/quillmarsh --headless --game-dir game --keys tests/demo/walkthrough.keys --until-ms 60000 --screenshot end.png"; \
	  echo "and docs/screenshots/ shows what it looks like (docs/headless-runs.md, README.md)."; \
	  exit 1; \
	fi
	./$(BUILD_DIR)/quillmarsh --game-dir game

test: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --output-log ctest.log
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E $(WINDOWED_TESTS) --output-log ctest.log
# The X and D-Bus client libraries of the windowed tests keep memory to the
# end: no leak check there, every other report still fails the run.
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R $(WINDOWED_TESTS) --output-log ctest-windowed.log
	$(MAKE) --no-print-directory fuzz-build
	fuzz/run $(FUZZ_DIR) $(CI_FUZZ_SECONDS) $(FUZZ_JOBS)
	@echo "== make test summary"
	@echo "normal build:  $$(grep -h 'tests passed' $(BUILD_DIR)/ctest.log)"
	@echo "ASan + UBSan:  $$(grep -h 'tests passed' $(ASAN_DIR)/ctest.log) (windowed: $$(grep -h 'tests passed' $(ASAN_DIR)/ctest-windowed.log))"
	@echo "fuzz targets:  $$(grep -c ' ok$$' $(FUZZ_DIR)/fuzz-summary.txt) ran $(CI_FUZZ_SECONDS)s each without a failure"

fuzz-build: deps-test
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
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

clean:
	rm -rf $(BUILD_DIR) build-*
