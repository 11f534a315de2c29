# The two everyday commands:
#   make run    installs what is missing, builds, and starts the wizard
#   make test   installs what is missing, builds, and runs every test headless
# and for packagers:
#   make package  builds the Debian package build-pkg/mirevo_*.deb
BUILD ?= build
PKG_BUILD ?= build-pkg
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build run test package clean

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

# Debian's compiler and linker hardening flags; the package installs to /usr.
package: setup
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
		-DBUILD_TESTING=OFF -DMIREVO_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PKG_BUILD) -j$(JOBS)
	@cd $(PKG_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(PKG_BUILD)
