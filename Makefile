# Every target installs what is missing first, so each works on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
WIN_BUILD  ?= build-win
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps deps-windows build windows demo test test-release test-windows test-sanitize \
  test-threads test-under-load bench bench-windows fuzz install dist format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

deps-windows:
	@scripts/install-deps windows

# Windows x64, cross-built with mingw-w64: $(WIN_BUILD)/plugins/tessork/plugin/Tessork.clap.
$(WIN_BUILD)/build.ninja: | deps-windows
	cmake -S . -B $(WIN_BUILD) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTESSORK_LINUX_BUILD=$(abspath $(BUILD))

windows: deps-windows $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) -j $(JOBS)

# Synthesizes a bassline and renders it through Tessork.clap with each pitch source.
demo: build
	@scripts/demo $(BUILD)

# The release build's tests, then the Windows build's under Wine, then the same suite under
# ASan + UBSan (with clang, which also builds and runs the fuzz targets for a bounded time), then
# the suites that run threads under ThreadSanitizer.
test: test-release test-windows test-sanitize test-threads

test-release: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Linux build records its render of a seeded bassline first: the Windows build must give the
# same samples.
test-windows: build windows
	ctest --test-dir $(BUILD) --output-on-failure -R '^tessork_same_sound_tests$$'
	@scripts/under-wine $(WIN_BUILD) ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSORK_SANITIZE=ON -DTESSORK_FUZZ=ON -DTESSORK_BENCH=OFF

test-sanitize: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The suites that run the plug-in, its queues, and its editor's GUI thread beside the host's main
# and audio threads.
THREAD_TESTS := fw_sync_tests fw_clap_tests tessork_plugin_tests tessork_clap_tests tessork_vst3_tests \
  fw_editor_x11_tests tessork_editor_window_tests tessork_controls_window_tests \
  tessork_keyboard_window_tests tessork_scale_window_tests tessork_vst3_editor_window_tests

$(TSAN_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSORK_TSAN=ON -DTESSORK_BENCH=OFF

test-threads: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(THREAD_TESTS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir $(TSAN_BUILD) \
	  --output-on-failure -j $(JOBS) -R '^($(shell echo $(THREAD_TESTS) | tr ' ' '|'))$$'

# Every window suite, the Linux and the Windows build's, 20 times in a row while 4 CPU-bound
# processes compete for the cores.
test-under-load: build windows
	@scripts/window-tests-under-load 20 $(BUILD)
	@scripts/window-tests-under-load 20 $(WIN_BUILD)

# Each fuzz target for FUZZ_SECONDS, keeping its corpus in build-asan/fuzz-corpus/ so that the
# next run goes on from where this one stopped; a crash leaves its input and log beside it.
FUZZ_SECONDS ?= 600
fuzz: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && mkdir -p fuzz-corpus && for f in $$(find . -name '*_fuzz' -type f -perm -u+x | sort); do \
	  n=$$(basename $$f); mkdir -p fuzz-corpus/$$n; echo "== $$n, $(FUZZ_SECONDS) s"; \
	  (cd fuzz-corpus && ../$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=1024 -timeout=5 \
	    -print_final_stats=1 $$n >$$n.log 2>&1) || { tail -n 30 fuzz-corpus/$$n.log; exit 1; }; \
	  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss)|^Done' fuzz-corpus/$$n.log; done

# The editor suite draws into real windows: it runs inside its own Xvfb server.
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; \
	  case $$b in *editor_bench) run="xvfb-run -a -s '-screen 0 1280x1024x24'";; *) run="";; esac; \
	  eval $$run $$b --benchmark_min_time=0.5; done

# The engine, plug-in and editor suites of the Windows build under Wine, each followed by the Linux
# build's (the editor's inside its own Xvfb).
bench-windows: build windows
	@for b in engine_bench plugin_bench editor_bench; do \
	  echo "== $$b, Windows build under Wine"; \
	  scripts/under-wine $(WIN_BUILD) wine $(WIN_BUILD)/bench/$$b.exe --benchmark_min_time=0.5; \
	  case $$b in editor_bench) run="xvfb-run -a -s '-screen 0 1280x1024x24'";; *) run="";; esac; \
	  echo "== $$b, Linux build"; eval $$run $(BUILD)/bench/$$b --benchmark_min_time=0.5; done

# The release archives and their SHA256SUMS, in dist/, from the builds `make test` checks.
dist: build windows
	@scripts/dist $(BUILD) $(WIN_BUILD)

# Linux CLAP hosts look in ~/.clap, VST3 hosts in ~/.vst3. The bundle is copied, not linked:
# some hosts follow no links into their plug-in folders.
VST3_BINARY := Tessork.vst3/Contents/x86_64-linux/Tessork.so
install: build
	install -D -m 0755 $(BUILD)/plugins/tessork/plugin/Tessork.clap $(HOME)/.clap/Tessork.clap
	@echo "installed $(HOME)/.clap/Tessork.clap"
	rm -rf $(HOME)/.vst3/Tessork.vst3
	install -D -m 0755 $(BUILD)/plugins/tessork/plugin/$(VST3_BINARY) $(HOME)/.vst3/$(VST3_BINARY)
	@echo "installed $(HOME)/.vst3/Tessork.vst3"

format:
	find framework plugins tools bench tests -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WIN_BUILD) dist
