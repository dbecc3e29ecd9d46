.PHONY: test demo deps native win32 test-native test-win32 dist clean

test:
	scripts/test-all.sh

demo:
	scripts/demo.sh

deps:
	scripts/install-deps.sh

native: deps
	cmake --preset native && cmake --build --preset native

win32: deps
	cmake --preset win32 && cmake --build --preset win32

test-native: native
	ctest --preset native

dist: deps
	cmake --preset win32 && cmake --build --preset win32 --target dist

test-win32: win32
	scripts/run-win32-tests.sh build/win32

clean:
	rm -rf build
