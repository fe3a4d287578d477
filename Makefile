# Two entry points for newcomers: `make run` and `make test` (`make check` for the quick tests only).
# All install missing Debian packages.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)

.PHONY: all deps build run check test windows windows-test package package-check sanitize fuzz fuzz-corpus \
  samples clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/window/moraveen --palettes samples/library/Palettes --symbols samples/library/Characters samples/rose.xkv

# The quick round: the normal build and its tests.
check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Everything, in this order: the normal tests, the Debian package built from the same build and
# checked, the Windows command line's tests under Wine, the same tests as the first (window
# included) built with AddressSanitizer and UBSan, then a short run of every fuzz target from its
# seed corpus.
test: check package-check windows-test sanitize fuzz

# The command line for Windows, cross-built with MinGW-w64 and linked statically:
# $(WINDOWS_BUILD)/moraveen-cli.exe and the zip for users beside it. No debugging information: the
# zip would strip it, and the build takes less time without it.
windows: deps
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DMORAVEEN_GUI=OFF -DMORAVEEN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	scripts/make-windows-zip.sh $(WINDOWS_BUILD)

# The core and command-line tests of the Windows build under Wine, the files both builds write for
# the samples compared byte for byte, and a new user's first conversion from C:\designs.
windows-test: windows build
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)
	scripts/compare-windows-output.sh $(BUILD) $(WINDOWS_BUILD)
	scripts/windows-first-run.sh $(BUILD) $(WINDOWS_BUILD)

# The Debian package: $(BUILD)/moraveen_<version>-1_<arch>.deb.
package: build
	@rm -f $(BUILD)/moraveen_*.deb
	@cmake --build $(BUILD) -j $(JOBS) --target package

# Its file list and lintian, then apt installs it, runs it and removes it again.
package-check: package
	scripts/check-package.sh $(BUILD)

# Leak detection stays on: no suppression is needed, Qt's own allocations included. -O1, as the
# sanitizers advise: clear reports, and it compiles faster than -O2.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORAVEEN_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DMORAVEEN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# FUZZ_SECONDS per target, as many targets at once as cores; findings go to
# $(FUZZ_BUILD)/fuzz-findings/<target>/.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMORAVEEN_FUZZ=ON -DMORAVEEN_GUI=OFF \
	  -DMORAVEEN_TESTS=OFF -DMORAVEEN_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Rewrites fuzz/corpus/ from the seed generator (fuzz/FuzzSeeds.cpp).
fuzz-corpus: build
	$(BUILD)/fuzz/make_fuzz_corpus fuzz/corpus

samples: build
	for d in samples/*.design; do $(BUILD)/samples/make_samples $$d $${d%.design}.xkv; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
