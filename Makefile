# The two entry points of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps run test release dev tsan

deps:
	scripts/install-deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Builds the release with its sample datasets and starts the application on them
# (without a display: under Xvfb, ending with a screenshot of the main window).
run: release
	scripts/run-quoravex build/release $(ARGS)

dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Every test runs once and must pass. Those labelled flaky (QRX_FLAKY_TESTS in
# tests/CMakeLists.txt, each with its reason) run apart, with one retry: a first try
# that failed shows as Failed before the pass.
test: dev
	ctest --preset dev -j $(JOBS) -LE flaky
	@echo "Tests labelled flaky, one retry each:"
	ctest --preset dev -j $(JOBS) -L flaky --repeat until-pass:2 --no-tests=ignore
	$(MAKE) tsan

# The thread tests again under ThreadSanitizer (only the test files they need; the
# phantom datasets are the dev tree's).
tsan:
	cmake --preset dev
	cmake --build --preset dev --target phantom
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
