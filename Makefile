.PHONY: test demo deps native win32 win64 test-native test-win32 test-win64 dist clean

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

win64: deps
	cmake --preset win64 && cmake --build --preset win64

test-native: native
	ctest --preset native

# The release archives: out/dist/kv-<version>-win32.zip (everything) and -win64.zip (pixoran.exe).
dist: deps
	cmake --preset win32 && cmake --build --preset win32 --target dist
	cmake --preset win64 && cmake --build --preset win64 --target dist

test-win32: win32
	scripts/run-windows-tests.sh build/win32

test-win64: win64
	scripts/run-windows-tests.sh build/win64

clean:
	rm -rf build
