# Thin wrapper over CMake.
MAKEFLAGS += --no-print-directory
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# What each goal asks of the build: the program alone needs neither
# GoogleTest nor Google Benchmark; the tests build with warnings as errors.
GOAL_FLAGS =
run install: GOAL_FLAGS = -DBUILD_TESTING=OFF -DDEBTRIX_BENCH=OFF
test: GOAL_FLAGS = -DBUILD_TESTING=ON -DDEBTRIX_WERROR=ON
soak: GOAL_FLAGS = -DBUILD_TESTING=ON
bench: GOAL_FLAGS = -DDEBTRIX_BENCH=ON

.PHONY: all configure build run test bench install clean format deps

all: build

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(GOAL_FLAGS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/debtrix

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages that the build and the tests use, installed where they
# are missing (as root, with apt-get); make test itself installs nothing.
DEB_PACKAGES = g++ cmake make libncurses-dev libgtest-dev libbenchmark-dev tmux \
	groff-base man-db bsdextrautils procps ncurses-bin diffutils cups-daemon cups-client
deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | \
	  grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "== installing" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	fi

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
