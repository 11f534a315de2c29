# The two everyday commands:
#   make run    installs what is missing, builds, and starts the wizard
#   make test   installs what is missing, builds, and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build run test clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# The wizard looks for q_mat in the current folder and writes pages there;
# the build folder holds the sample sets and the preview pages.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target mirevo mirevo-page previews sample_sets
	@cd $(BUILD) && ./mirevo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
