# Two entry points for newcomers: `make run` and `make test`. Both install missing Debian packages.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test samples clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/moraveen --palettes samples/library/Palettes --symbols samples/library/Characters samples/rose.xkv

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

samples: build
	for d in samples/*.design; do $(BUILD)/samples/make_samples $$d $${d%.design}.xkv; done

clean:
	rm -rf $(BUILD)
