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
	qt6-base-dev libgl-dev libcli11-dev libdtl-dev libgtest-dev libgmock-dev libbenchmark-dev \
	xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core \
	desktop-file-utils appstream xdg-utils man-db groff-base dpkg-dev file time \
	filters fortunes fortunes-min jargon-text bc python3 bash-completion debhelper lintian \
	blhc emscripten chromium nodejs

.PHONY: all setup build asan web test demo bench web-bench fuzz install package \
	package-check package-test clean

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
# needs Debian's node modules also when another node comes first on the PATH.
web: setup
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD)/web-build $(CMAKE_GEN) \
	    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERBALIX_WEB_OUTPUT_DIR=$(abspath $(WEB))
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD)/web-build -j $(JOBS)

test: build asan
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBALIX_FUZZ=ON -DVERBALIX_BUILD_GUI=OFF \
	    -DVERBALIX_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target verbalix_fuzzers
	rm -rf $(BUILD)/fuzz/fuzz-campaign
	./fuzz/campaign.sh $(BUILD)/fuzz 20
	$(MAKE) package-check $(if $(IS_ROOT),package-test)
	$(if $(IS_ROOT),,@echo "package-test skipped: installing the packages needs root")

demo: build
	@./cli/demo.sh $(RELEASE)

bench: build
	./bench/throughput.sh $(RELEASE)

# The page in headless Chromium against verbalix-cli on the same corpus.
web-bench: build web
	bash $${VERBALIX_CORPUS_SCRIPT:-$(CURDIR)/../shared/corpus/make-corpus.sh} $(RELEASE)/corpus 100 >/dev/null
	test -f $(BUILD)/web-node/node_modules/.package-lock.json || \
	    { mkdir -p $(BUILD)/web-node && cp web/tests/package.json web/tests/package-lock.json $(BUILD)/web-node/ && \
	      npm ci --no-audit --no-fund --prefix $(BUILD)/web-node; }
	NODE_PATH=$(abspath $(BUILD)/web-node/node_modules) node bench/web_throughput.cjs \
	    $(WEB)/index.html $(RELEASE)/cli/verbalix-cli $(RELEASE)/corpus 5

fuzz: setup
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBALIX_FUZZ=ON -DVERBALIX_BUILD_GUI=OFF \
	    -DVERBALIX_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target verbalix_fuzzers
	./fuzz/campaign.sh $(BUILD)/fuzz

install: build
	cmake --install $(RELEASE)

# dpkg-buildpackage writes its results beside the source tree, so it builds a copy of
# the tree inside $(DEB). Its own test run is left out (nocheck): `make test` has run
# the suite on the same sources already.
package: setup
	rm -rf $(DEB) && mkdir -p $(DEB)/src
	git ls-files -z --cached --others --exclude-standard >$(DEB)/files
	tar --null -T $(DEB)/files -cf - | tar -xf - -C $(DEB)/src
	@echo "building the Debian packages, log in $(DEB)/build.log"
	cd $(DEB)/src && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" \
	    dpkg-buildpackage -us -uc -b -Pnocheck >../build.log 2>&1 || \
	    { tail -n 40 ../build.log; exit 1; }
	@ls $(DEB)/*.deb

# lintian, the hardening flags, each package's files and dependencies.
package-check: package
	./tests/package/check_debs.sh $(DEB)

# Installs the packages into this system, uses them and purges them again (root only).
package-test: package
	./tests/package/install_test.sh $(DEB) $(DEB)/artifacts

clean:
	rm -rf $(BUILD)
