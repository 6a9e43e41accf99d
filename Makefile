# SPDX-License-Identifier: MIT
# The two commands a newcomer needs: `make demo` and `make test`. Both install what is
# missing first (`make setup`), so a fresh Debian 12 machine needs nothing else.

BUILD   ?= build
JOBS    ?= $(shell nproc)
RELEASE := $(BUILD)/release
ASAN    := $(BUILD)/asan
WEB     := $(BUILD)/web
DEB     := $(BUILD)/deb
IS_ROOT := $(filter 0,$(shell id -u))
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

# Debian 12 packages the build, the tests, the demo and the benchmarks use.
PACKAGES := build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
	qt6-base-dev libgl-dev libdtl-dev libgtest-dev libgmock-dev libbenchmark-dev \
	xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core \
	desktop-file-utils appstream xdg-utils dbus-daemon man-db groff-base dpkg-dev file time \
	clang-format-14 clang-tidy-14 filters fortunes fortunes-min jargon-text bc python3 bash-completion debhelper lintian \
	blhc dh-python debootstrap emscripten chromium nodejs node-typescript zsh fish

.PHONY: all setup build asan web npm format format-check lint test demo bench web-bench npm-bench fuzz install package \
	package-check package-test package-chroot clean

all: build

setup:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done; \
	    command -v npm >/dev/null 2>&1 || echo npm); \
	if [ -n "$$missing" ]; then \
	    if [ "$$(id -u)" = 0 ]; then \
	        echo "installing:" $$missing; \
	        apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	    else \
	        echo "missing Debian packages:" $$missing; \
	        echo "install them with: sudo apt-get install" $$missing; exit 1; \
	    fi; \
	fi

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVERBALIX_SANITIZE=ON -DVERBALIX_BUILD_BENCH=OFF

build: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

asan: setup $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

# The web page, one HTML file: build/web/index.html. emscripten's JavaScript optimizer
# needs Debian's node modules also when another node comes first on the PATH. The
# toolchain brings its own flags: a package build's CFLAGS and LDFLAGS are for the host.
WEB_ENV := env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS NODE_PATH=/usr/share/nodejs
web: setup
	$(WEB_ENV) emcmake cmake -S . -B $(BUILD)/web-build $(CMAKE_GEN) \
	    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERBALIX_WEB_OUTPUT_DIR=$(abspath $(WEB))
	$(WEB_ENV) cmake --build $(BUILD)/web-build -j $(JOBS)

# The npm package from the same build: build/npm/verbalix-VERSION.tgz (see js/README.md).
npm: web
	./js/pack.sh $(BUILD)/web-build/js/verbalix_module.js $(BUILD)/npm

# The C and C++ sources of the tree, as clang-format and clang-tidy see them.
SOURCES = $(shell git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
CLANG_FORMAT ?= clang-format-14

# Every source formatted as .clang-format says (Debian's clang-format 14).
format-check:
	@$(CLANG_FORMAT) --dry-run --Werror $(SOURCES) && echo "format-check: every source as .clang-format says"

format:
	$(CLANG_FORMAT) -i $(SOURCES)

# clang-tidy (.clang-tidy) over every folder, from the compile commands of a clang build.
# The WebAssembly module's C++ (js/) compiles only for the browser: it is checked against
# the host's headers with emscripten's own beside them.
LINT := $(BUILD)/lint
lint: setup
	cmake -S . -B $(LINT) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	cmake --build $(LINT) --target verbalix_app_autogen app_tests_autogen fake_portal_autogen
	run-clang-tidy-14 -p $(LINT) -quiet -j $(JOBS) \
	    '^$(CURDIR)/(text|platform|io|job|oldstyle|modern|changes|library|cli|app|tests|fuzz|bench)/'
	clang-tidy-14 --quiet $(filter js/%.cpp,$(SOURCES)) -- \
	    -std=c++20 -I$(LINT)/include-roots/text -I$(LINT)/include-roots/platform \
	    -I$(LINT)/include-roots/io -I$(LINT)/include-roots/job -I$(LINT)/include-roots/oldstyle \
	    -I$(LINT)/include-roots/modern -I$(LINT)/include-roots/changes -I$(LINT)/generated \
	    -I$(CURDIR)/include -I$(CURDIR) -idirafter /usr/share/emscripten/cache/sysroot/include

# The packages are built once, with the suite run in the build as the archive's build
# machines run it: as root in a minimal chroot (package-chroot, which also proves the
# Build-Depends complete), else on this system (package). The release tree adds the
# browser tests, which a package build leaves out.
PACKAGED = $(if $(IS_ROOT),$(BUILD)/chroot,$(DEB))
test: format-check build asan
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) -L browser
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBALIX_FUZZ=ON -DVERBALIX_BUILD_GUI=OFF \
	    -DVERBALIX_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target verbalix_fuzzers
	rm -rf $(BUILD)/fuzz/fuzz-campaign
	./fuzz/campaign.sh $(BUILD)/fuzz 20
	./fuzz/campaign.sh $(BUILD)/fuzz 20 262144
	$(MAKE) $(if $(IS_ROOT),package-chroot,package)
	./tests/package/check_debs.sh $(PACKAGED)
	$(if $(IS_ROOT),./tests/package/install_test.sh $(PACKAGED) $(PACKAGED)/artifacts)
	$(if $(IS_ROOT),,@echo "package-test skipped: installing the packages needs root")

demo: build
	@./cli/demo.sh $(RELEASE)

bench: build
	./bench/throughput.sh $(RELEASE)

# The page in headless Chromium against verbalix-cli on the same corpus, of 20 MB and of
# 100 MB. BENCH_CPUS (such as 8,9) pins Chromium and verbalix-cli alike to those cores.
BENCH_CPUS ?=
web-bench: build web
	./bench/make_corpus.sh $(RELEASE)/corpus-20 20 >/dev/null
	./bench/make_corpus.sh $(RELEASE)/corpus 100 >/dev/null
	test -f $(BUILD)/web-node/node_modules/.package-lock.json || \
	    { mkdir -p $(BUILD)/web-node && cp web/tests/package.json web/tests/package-lock.json $(BUILD)/web-node/ && \
	      npm ci --no-audit --no-fund --prefix $(BUILD)/web-node; }
	for corpus in corpus-20 corpus; do \
	    NODE_PATH=$(abspath $(BUILD)/web-node/node_modules) $(if $(BENCH_CPUS),taskset -c $(BENCH_CPUS)) \
	        node bench/web_throughput.cjs $(WEB)/index.html $(RELEASE)/cli/verbalix-cli $(RELEASE)/$$corpus 5 || exit 1; \
	done

# The npm package in node against verbalix-cli on the same corpus.
npm-bench: build npm
	./bench/make_corpus.sh $(RELEASE)/corpus 100 >/dev/null
	node bench/npm_throughput.mjs $(BUILD)/npm/package $(RELEASE)/cli/verbalix-cli $(RELEASE)/corpus 5

fuzz: setup
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBALIX_FUZZ=ON -DVERBALIX_BUILD_GUI=OFF \
	    -DVERBALIX_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target verbalix_fuzzers
	./fuzz/campaign.sh $(BUILD)/fuzz

install: build
	cmake --install $(RELEASE)

# dpkg-buildpackage writes its results beside the source tree, so it builds a copy of
# the tree inside $(DEB). As on the archive's build machines, the tests run in the build.
package: setup
	rm -rf $(DEB) && mkdir -p $(DEB)/src
	git ls-files -z --cached --others --exclude-standard >$(DEB)/files
	tar --null -T $(DEB)/files -cf - | tar -xf - -C $(DEB)/src
	@echo "building the Debian packages with their tests, log in $(DEB)/build.log"
	cd $(DEB)/src && DEB_BUILD_OPTIONS="parallel=$(JOBS)" \
	    dpkg-buildpackage -us -uc -b >../build.log 2>&1 || \
	    { tail -n 60 ../build.log; exit 1; }
	@ls $(DEB)/*.deb

# lintian, the hardening flags, each package's files and dependencies.
package-check: package
	./tests/package/check_debs.sh $(DEB)

# Installs the packages into this system, uses them and purges them again (root only).
package-test: package
	./tests/package/install_test.sh $(DEB) $(DEB)/artifacts

# The same in a minimal Debian 12 chroot with only build-essential and the Build-Depends,
# offline, as an ordinary user (root, debootstrap and the Debian mirror needed; 7 to 12
# minutes with 2 jobs). Packages and log in $(BUILD)/chroot.
package-chroot:
	./tests/package/chroot_build.sh $(BUILD)/chroot $(JOBS)

clean:
	rm -rf $(BUILD)
