# Zarnello Pro: set-up, build and tests on Debian 12.
#   make demo           install what is missing, build, render the sample photo
#   make test           install what is missing, build, run every test
#   make test-sanitize  the unit tests and a few window tests built with address and undefined-behaviour sanitizers
#   make fuzz-smoke     build the libFuzzer targets and run each one briefly, side by side
#   make bench          build and run the benchmarks
#   make screenshots    run the new user's test and refresh docs/screenshots from its window grabs

BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
BUILD_TYPE   ?= RelWithDebInfo
JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 30
CMAKE_FLAGS  ?=
SANITIZED_RUNNERS := zp_unit_tests zp_widget_unit_tests zp_engine_ui_unit_tests zp_tools_unit_tests \
                     zp_browser_unit_tests zp_app_unit_tests zp_online_unit_tests
# The window tests of the program's own stored files, of a crash, of the space bar held through an
# undo and of hostile files (a damaged settings file, FIFOs, presets without a usable layer) run on
# the sanitized program too; so do the exerciser's random actions and the crop panel's keys, which
# count the framework's failed checks that only this debug build reports.
SANITIZED_WINDOW_TESTS := StoredFilesTest.*:SpaceBarWindowTest.*:DamagedSettingsWindowTest.*
SANITIZED_WINDOW_TESTS := $(SANITIZED_WINDOW_TESTS):NonRegularFileWindowTest.*:UnusablePresetWindowTest.*
SANITIZED_WINDOW_TESTS := $(SANITIZED_WINDOW_TESTS):ExerciserTest.RandomActions*
SANITIZED_WINDOW_TESTS := $(SANITIZED_WINDOW_TESTS):ProgramWindowTest.TheCropPanelTakesTheKeysOnceShown*
# Every build uses clang: with the precompiled JUCE headers a unit of ours costs a fraction of
# what it costs with GCC, whose precompiled headers are loaded whole into each unit.
COMPILERS    := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: all deps configure build test test-unit test-gui test-sanitize fuzz-smoke demo bench screenshots clean

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(COMPILERS) $(CMAKE_FLAGS)
	ln -sf $(BUILD)/compile_commands.json compile_commands.json

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@$(MAKE) --no-print-directory test-unit test-gui

test-unit:
	cd $(BUILD) && env -u DISPLAY ctest -L unit -j $(JOBS) --output-on-failure

# Each window test runs on an X display of its own (tests/support/run-on-own-display.sh), so they
# run side by side; a failed one keeps the captures it judged in $(BUILD)/test-evidence/<test>/.
test-gui:
	cd $(BUILD) && env -u DISPLAY ctest -L "gui|e2e" -j $(JOBS) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZP_SANITIZE=ON -DZP_GUI_TESTS=ON $(COMPILERS) \
		$(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(SANITIZED_RUNNERS) zp_e2e_tests
	# A few processes per runner, not one per test: a sanitized process takes most of a second to start.
	sh scripts/run-sanitized-tests.sh $(ASAN_BUILD)/tests $(JOBS) $(SANITIZED_RUNNERS)
	cd $(ASAN_BUILD)/bin && xvfb-run -a -s "-screen 0 1920x1080x24" env ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1 ./zp_e2e_tests --gtest_brief=1 --gtest_filter='$(SANITIZED_WINDOW_TESTS)'

fuzz-smoke: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZP_FUZZ=ON -DZP_GUI_TESTS=OFF $(COMPILERS) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	sh scripts/fuzz-smoke.sh $(FUZZ_BUILD)/tests/fuzz tests/fuzz/corpus $(FUZZ_SECONDS)

# The demo needs only the program and its resource pack; the tests and benchmarks wait for make test.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target zarnello_pro resource_pack
	@sh scripts/demo.sh $(BUILD)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	# The preset strip's bench shows a window: every bench runs on its own virtual display.
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; xvfb-run -a -s "-screen 0 1920x1080x24" "$$b" || exit 1; done

# The user test leaves one grab per step in $(BUILD)/screenshots; the README shows the copies.
screenshots: build
	rm -rf $(BUILD)/screenshots
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/bin/zp_e2e_tests \
		--gtest_filter='NewUserTest.*'
	mkdir -p docs/screenshots
	cp $(BUILD)/screenshots/[0-9][0-9]-*.png docs/screenshots/

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
