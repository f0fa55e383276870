# Convenience front end over CMake + Ninja.
BUILD   ?= build
PREFIX  ?= /usr/local
DESTDIR ?=
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build check demo build-for-install install install-lex-names bench fuzz fuzz-scanners clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

SANBUILD ?= $(BUILD)-sanitize
SCANNER_ONLY_TESTS = install_package|autotools|manual|warnings|reject_asan|tables_file_damage|interactive_source|scanner_fatal_errors|header_standalone|prefixed_scanners|examples

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@echo "== end-to-end tests against vorn built with ASan and UBSan"
	cmake -S . -B $(SANBUILD) -G Ninja -DVORN_SANITIZE=ON
	cmake --build $(SANBUILD) -j $(JOBS) --target vorn vorn_runtime
	@# The cases and large_specs only generate here and must match the plain
	@# build's output (their scanners were compiled and run above).  Left
	@# out: the tests of what the generated scanners and headers do when
	@# compiled (which vorn's own build does not change) and of the
	@# installed package.
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	VORN_E2E_REFERENCE=$(abspath $(BUILD))/vorn \
		ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS) -R '^e2e[.]' \
		-E '^e2e[.]($(SCANNER_ONLY_TESTS))$$'

# The demo needs only the generator itself.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vorn
	@bash examples/demo.sh $(BUILD)/vorn

# Builds only what is installed (vorn and the libraries), not the tests.
build-for-install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vorn_installed

install: build-for-install
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The POSIX names lex and libl.a (off in a plain install), with vorn
# itself, which the lex link names.
install-lex-names: build-for-install
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --component lex-names

# The differential tester, long, by hand: SEEDS random specifications from
# seed FIRST_SEED on, each in every mode and variant (see tests/difftest);
# UTF8=1 writes them all under %option utf8.
SEEDS      ?= 1000
FIRST_SEED ?= 1000
fuzz: build
	$(BUILD)/tests/difftest/vorn_difftest --vorn $(BUILD)/vorn --include include \
		--seeds $(FIRST_SEED)-$(shell echo $$(($(FIRST_SEED) + $(SEEDS) - 1))) -j $(JOBS) \
		$(if $(UTF8),--utf8)

# Coverage-guided fuzzing of generated scanners, long, by hand (clang and
# libFuzzer; see tests/fuzz/README.md): FUZZ_TIME seconds (0: no limit) or
# FUZZ_RUNS inputs per target, FUZZ_JOBS targets at a time, FUZZ_TARGETS
# to pick some.  Corpus and findings stay in $(BUILD)/fuzz-scanners.
FUZZ_TIME    ?= 120
FUZZ_RUNS    ?= -1
FUZZ_JOBS    ?= 4
FUZZ_TARGETS ?=
fuzz-scanners: build
	FUZZ_TIME=$(FUZZ_TIME) FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_TARGETS='$(FUZZ_TARGETS)' \
		bash tests/fuzz/fuzz.sh run $(BUILD)/vorn $(BUILD)/fuzz-scanners

bench: build
	@bash scripts/install-deps.sh --bench
	@bash bench/run.sh $(BUILD)/vorn

clean:
	rm -rf $(BUILD) $(SANBUILD)
