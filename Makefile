# Thin wrapper over CMake.
MAKEFLAGS += --no-print-directory
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench install clean format

all: build

# Debian -dev packages the build needs beyond the toolchain, as
# package:file-it-installs. Missing ones are installed when run as root;
# otherwise the one apt-get line to run is shown.
DEPS := libcli11-dev:/usr/include/CLI/CLI.hpp libcsv-dev:/usr/include/csv.h
MISSING = $(foreach d,$(DEPS),$(if $(wildcard $(lastword $(subst :, ,$(d)))),,$(firstword $(subst :, ,$(d)))))

deps:
	@missing="$(strip $(MISSING))"; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
	    echo "installing $$missing"; \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null) \
	      || { echo "could not install $$missing" >&2; exit 1; }; \
	  else \
	    echo "debtrix needs: sudo apt-get install $$missing" >&2; exit 1; \
	  fi; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/debtrix

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done
	@echo "== bench/loan_tape_bench.sh"; bash bench/loan_tape_bench.sh $(BUILD)/debtrix

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)

# The full soak: a million random keys; SEED chooses the run.
SEED ?= $(shell date +%s)
KEYS ?= 1000000
.PHONY: soak
soak: build
	@echo "soak seed $(SEED)"
	@DEBTRIX_SOAK_KEYS=$(KEYS) DEBTRIX_SOAK_SEED=$(SEED) $(BUILD)/shell_tests --gtest_filter='Soak.*'

# The Debian package: build/debtrix_VERSION_ARCH.deb, installing under /usr.
# CPack needs dpkg-shlibdeps (dpkg-dev) and file to compute the dependencies.
.PHONY: package
package:
	@missing=""; \
	command -v dpkg-shlibdeps >/dev/null || missing="$$missing dpkg-dev"; \
	command -v file >/dev/null || missing="$$missing file"; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
	    echo "== installing$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "make package needs:$$missing; run: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
	@$(MAKE) build
	@cd $(BUILD) && rm -f debtrix_*.deb && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/debtrix_*.deb
