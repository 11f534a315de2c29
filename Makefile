# The two everyday commands:
#   make run    installs what is missing, builds, and starts the wizard
#   make test   installs what is missing, builds, and runs every test headless
# and for packagers:
#   make package  builds the Debian package build-pkg/mirevo_*.deb
# and for CI:
#   make test-package  make test on a build made as the package's, then the
#                      package from that very build (compiled once for both)
# and for the browser edition:
#   make web      builds the static site into build-web/site/
#   make web-run  builds it and serves it on http://127.0.0.1:8080/
BUILD ?= build
PKG_BUILD ?= build-pkg
WEB_CORE ?= build-wasm/web
WEB_SITE ?= build-web/site
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build run test package test-package clean web-core web web-run

# ccache, where the machine has it, keeps its cache outside the clone.
launcher = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Debian's compiler and linker hardening flags; the package installs to /usr.
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package_options = -DCMAKE_INSTALL_PREFIX=/usr \
	-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(launcher) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# The wizard looks for q_mat in the current folder and writes pages there;
# the build folder holds the sample sets and the preview pages.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target mirevo mirevo-page previews sample_sets
	@cd $(BUILD) && ./mirevo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

package: setup
	@cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(launcher) $(package_options) \
		-DBUILD_TESTING=OFF -DMIREVO_BENCH=OFF >/dev/null
	@cmake --build $(PKG_BUILD) -j$(JOBS)
	@cd $(PKG_BUILD) && cpack -G DEB

# The tests and the benchmarks install nothing, so the package holds the same
# files as make package's.
test-package: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(launcher) $(package_options) >/dev/null
	@$(MAKE) test
	@cd $(BUILD) && cpack -G DEB -B $(abspath $(PKG_BUILD))

# The browser edition's core: build-wasm/web/core.js + core.wasm (emscripten).
web-core:
	@scripts/build_wasm.sh $(dir $(WEB_CORE:/=))

# The site is static: any host serves $(WEB_SITE) as it is.
web: setup web-core
	@node web/build.mjs $(WEB_CORE) $(WEB_SITE)

web-run: web
	@echo "Serving $(WEB_SITE) on http://127.0.0.1:8080/ (Ctrl+C stops)"
	@python3 -m http.server 8080 --bind 127.0.0.1 --directory $(WEB_SITE)

clean:
	rm -rf $(BUILD) $(PKG_BUILD) build-web $(dir $(WEB_CORE:/=))
