# Each target installs what is missing, configures and builds first, so that on a fresh Debian machine
# `make run` or `make test` alone does all the set-up.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: build run test sanitize tsan-testing headless-only fuzz bench clean deps docs

deps:
	@sh scripts/install-deps

# SDL2 with the sdl device's parts alone (scripts/lean-sdl), built once into build-sdl; without it (no source
# to be had) the system's SDL2 is linked.
LEAN_SDL = $(CURDIR)/build-sdl/prefix/lib/libSDL2.a
build: deps
	@JOBS=$(JOBS) sh scripts/lean-sdl build-sdl || echo "build: linking the system's SDL2"
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DKAVRO_LEAN_SDL=$$([ -f $(LEAN_SDL) ] && echo $(LEAN_SDL)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	KAVROPATH=$(CURDIR)/$(BUILD)/system $(BUILD)/quindle

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The reference for application authors, from the installed headers, into $(BUILD)/docs/html (doxygen and
# graphviz installed when missing); a public name without its comment fails it.
docs:
	@KAVRO_EXTRA_PKGS="doxygen graphviz" sh scripts/install-deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) --target docs

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder. The leak check passes over
# what the display libraries keep until exit (the suppressions file); the caller's own LSAN_OPTIONS come after.
LSAN_SUPPRESSIONS = $(CURDIR)/tests/scenario/kit_lsan.supp
sanitize:
	@LSAN_OPTIONS="suppressions=$(LSAN_SUPPRESSIONS)$${LSAN_OPTIONS:+:$$LSAN_OPTIONS}" \
	  $(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="-DKAVRO_SANITIZE=ON -DKAVRO_BENCH=OFF"

# The test session's tests under ThreadSanitizer, in their own folder: the application and the test run on two
# threads that hand control to each other.
tsan-testing: deps
	@cmake -S . -B build-tsan -DKAVRO_TSAN=ON -DKAVRO_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target system_dir test_app session_ends
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1$${TSAN_OPTIONS:+:$$TSAN_OPTIONS}" \
	  ctest --output-on-failure -j $(JOBS) --timeout 300 -R '^(TestSession|SessionTest)\.'

# The library with the headless device alone, in its own folder: configured with KAVRO_WITH_SDL=OFF and the
# searches for SDL2 and X11 disabled, built, and its suite run, which checks that no SDL or X11 header was
# included and that no program links either library.
headless-only:
	@$(MAKE) --no-print-directory test BUILD=build-nosdl CMAKE_FLAGS="-DKAVRO_WITH_SDL=OFF --no-warn-unused-cli \
	  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DKAVRO_BENCH=OFF"

# libFuzzer targets, each run for FUZZ_SECONDS (default 60): make fuzz FUZZ_SECONDS=300
FUZZ_SECONDS ?= 60
fuzz:
	@KAVRO_EXTRA_PKGS="clang libclang-rt-14-dev" sh scripts/install-deps
	@cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKAVRO_FUZZ=ON \
	  -DKAVRO_TESTS=OFF -DKAVRO_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@sh fuzz/run-all build-fuzz $(FUZZ_SECONDS)

# Random input storms on the gallery and Quindle (scripts/storm): SEEDS seeds of EVENTS events each, from the
# seed SEED (default: one from the clock, printed). `make test` plays three; BUILD=build-asan plays them on the
# sanitizer build that `make sanitize` made.
.PHONY: storm
SEEDS ?= 10
EVENTS ?= 5000
SEED ?=
storm: build
	@LSAN_OPTIONS="suppressions=$(LSAN_SUPPRESSIONS)$${LSAN_OPTIONS:+:$$LSAN_OPTIONS}" \
	  sh scripts/storm -b $(BUILD) -n $(SEEDS) -e $(EVENTS) -j $(JOBS) $(if $(SEED),-s $(SEED))

# The gallery and Quindle as pages for the browser, in build-web/: Emscripten from Debian's packages, and
# zlib, libpng and FreeType built for it from Debian's source packages (scripts/web-libs, kept in build-web/libs).
WEB = build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
.PHONY: web web-test web-docs
web:
	@KAVRO_EXTRA_PKGS="emscripten dpkg-dev" sh scripts/install-deps
	@$(WEB_ENV) JOBS=$(JOBS) sh scripts/web-libs $(WEB)
	@P=$(abspath $(WEB))/libs/prefix; $(WEB_ENV) emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DKAVRO_WITH_SDL=OFF -DKAVRO_TESTS=OFF -DKAVRO_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) \
	  -DFREETYPE_LIBRARY=$$P/lib/libfreetype.a -DFREETYPE_INCLUDE_DIRS=$$P/include/freetype2 \
	  -DPNG_LIBRARY=$$P/lib/libpng16.a -DPNG_PNG_INCLUDE_DIR=$$P/include \
	  -DZLIB_LIBRARY=$$P/lib/libz.a -DZLIB_INCLUDE_DIR=$$P/include >/dev/null
	@$(WEB_ENV) cmake --build $(WEB) -j $(JOBS) --target gallery quindle
	@echo "make web: $(WEB)/gallery.html and $(WEB)/quindle.html; serve them with"
	@echo "  cd $(WEB) && python3 -m http.server 8000"
	@echo "and open http://localhost:8000/gallery.html"

# The gallery's page for a static host: docs/web/, where index.html embeds it; and the README's picture of it.
web-docs: web
	@cp $(WEB)/gallery.html $(WEB)/gallery.js $(WEB)/gallery.wasm $(WEB)/gallery.data docs/web/
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	@KAVRO_WEB_BUILD=$(abspath $(WEB)) node tests/web/page-shot.mjs
	@echo "make web-docs: docs/web/ and docs/web.png made again"

# The gallery's page in headless Chromium (Debian's chromium, driven by playwright-core from npm), its pictures
# compared with the native headless device's (the native build's gallery).
web-test: web build
	@KAVRO_EXTRA_PKGS="chromium$$(command -v npm >/dev/null || echo ' nodejs npm')" sh scripts/install-deps
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	cd tests/web && KAVRO_WEB_BUILD=$(abspath $(WEB)) KAVRO_NATIVE_BUILD=$(abspath $(BUILD)) node --test gallery.test.mjs

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
	@$(MAKE) --no-print-directory peers-run

# The showcase beside the same window built with FLTK 1.3, under Xvfb (bench/peers/README.md); `make bench`
# runs it when Xvfb and FLTK are there, `make peers` installs what it needs first. Its options go in
# PEERS_FLAGS, as PEERS_FLAGS="--rounds 3 --no-saver".
.PHONY: peers peers-run
PEERS_PKGS = libfltk1.3-dev libxtst-dev libxdamage-dev python3
PEERS_FLAGS ?=
peers:
	@KAVRO_EXTRA_PKGS="$(PEERS_PKGS)" sh scripts/install-deps
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory peers-run

peers-run:
	@if command -v Xvfb >/dev/null && command -v python3 >/dev/null && \
	    [ -x $(BUILD)/bench/peers/fltk_showcase ] && [ -x $(BUILD)/bench/peers/peers_probe ]; then \
	  python3 bench/peers/run --build $(BUILD) $(PEERS_FLAGS); \
	else \
	  echo "bench: the run beside FLTK is skipped: it needs Xvfb, python3, FLTK 1.3's headers and those of XTest and Damage (make peers installs them)"; \
	fi

clean:
	rm -rf build build-asan build-nosdl build-fuzz build-tsan build-web
