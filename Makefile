# Set-up and everyday commands. `make run` plays the demo game, `make test`
# runs every test; both first install the Debian packages they lack.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev libcli11-dev \
                libgtest-dev libgmock-dev libbenchmark-dev
TEST_PACKAGES := $(RUN_PACKAGES) xvfb xauth xdotool imagemagick

.PHONY: all run test bench clean deps-run deps-test build art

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
	./$(BUILD_DIR)/quillmarsh --game-dir game

test: deps-test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Rewrites game/ from art/ and maps-src/ (pictures, font, map, converted sheets).
art: build
	cmake --build $(BUILD_DIR) --target art

bench: build
	@if [ -x $(BUILD_DIR)/bench/quillmarsh_bench ]; then ./$(BUILD_DIR)/bench/quillmarsh_bench; else echo "no benchmarks yet"; fi

clean:
	rm -rf $(BUILD_DIR) build-*
