# A thin wrapper over scripts/install-deps, CMake and CTest.
#   make run    build and start the app
#   make test   build and test, then the same under AddressSanitizer and UBSan
#   make build  build the app and the tests in build/
#   make clean  remove the build folders

BUILD      := build
ASAN_BUILD := build-asan
JOBS       := $(shell nproc)
CTEST      = ctest --output-on-failure -j$(JOBS)
# Tests draw offscreen unless the caller chose a platform.
TEST_ENV   = QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen}

.PHONY: all deps build run test clean

all: build

deps:
	scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAYTILES_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/daytiles

test: build $(ASAN_BUILD)/CMakeCache.txt
	$(TEST_ENV) $(CTEST) --test-dir $(BUILD)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	$(TEST_ENV) $(CTEST) --test-dir $(ASAN_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
