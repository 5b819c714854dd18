#!/bin/sh
# The toolkit as an application author gets it: `cmake --install` into a scratch prefix gives the public
# headers (and none of the private ones), one libkavro, the system folder as shipped, kavro.pc, the CMake
# package and bin/kavro-setup; the template of examples/hello builds against that prefix alone, once with
# pkg-config (its Makefile) and once with find_package(Kavro), runs headless through its script to status 0,
# and passes its own UI test, written with <kavro/testing.h>; the gallery's source and the guide's examples are
# installed beside it and build there too, the guide's running headless.
# Usage: sh template.sh BUILD_DIR SOURCE_DIR CXX [FLAGS]   (FLAGS: compile and link flags for the template,
# the sanitizers' when the library was built with them)
set -u
. "$(dirname "$0")/../scenario/lib/common.sh"
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
CXX=$3
FLAGS=${4:-}
make_work install
PREFIX="$WORK/prefix"
# The builds below are the author's, not part of the make or ctest run that started this script.
unset MAKEFLAGS MFLAGS MAKELEVEL KAVROPATH KAVRO_INPUT KAVRO_VIDEO KAVRO_TRACE CMAKE_PREFIX_PATH
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"

on_failure() {
    for f in install.txt pc/build.txt cmake/configure.txt cmake/build.txt cmake/ctest.txt pc-run/err.txt pc-test.txt; do
        [ -f "$WORK/$f" ] && { echo "--- $f:"; tail -n 40 "$WORK/$f"; }
    done
    echo "--- installed:"
    (cd "$PREFIX" 2>/dev/null && find . -type f | sort)
}

# 1. The install.
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.txt" 2>&1 || { fail "cmake --install failed"; end_checks ""; }

# 2. The tree: what must be there.
for f in include/kavro/kavro.h include/kavro/testing.h include/kavro/app/app.h include/kavro/core/event.h \
    include/kavro/kit/kit.h include/kavro/frames/menu.h include/kavro/frames/stdwindow.h \
    include/kavro/gadgets/statictext.h lib/pkgconfig/kavro.pc lib/cmake/Kavro/KavroConfig.cmake \
    lib/cmake/Kavro/KavroConfigVersion.cmake lib/cmake/Kavro/KavroTargets.cmake share/kavro/system/fonts.map \
    share/kavro/system/datas/turbo16.col share/kavro/system/datas/turbo256.col bin/kavro-setup; do
    [ -f "$PREFIX/$f" ] || fail "not installed: $f"
done
# The set-up command beside the library reads the installed system folder (and writes nothing by reading).
"$PREFIX/bin/kavro-setup" --system "$PREFIX/share/kavro/system" >"$WORK/setup.txt" 2>&1 ||
    fail "bin/kavro-setup ends with status $?: $(cat "$WORK/setup.txt")"
grep -qxF '  screen mode    640x480x16 (640 by 480 pixels, 16 colours)' "$WORK/setup.txt" ||
    fail "bin/kavro-setup shows [$(cat "$WORK/setup.txt")]"
# One library: static, or shared with its version and soname.
if [ -f "$PREFIX/lib/libkavro.a" ]; then
    ar t "$PREFIX/lib/libkavro.a" | grep -qx 'app.cpp.o' || fail "libkavro.a holds no application object"
    ar t "$PREFIX/lib/libkavro.a" | grep -qx 'dialog.cpp.o' || fail "libkavro.a holds no dialog object"
    [ -e "$PREFIX/lib/libkavro.so" ] && fail "both a static and a shared libkavro are installed"
elif [ -f "$PREFIX/lib/libkavro.so.2.10" ]; then
    [ -L "$PREFIX/lib/libkavro.so" ] || fail "libkavro.so is not a link to the versioned library"
    readelf -d "$PREFIX/lib/libkavro.so.2.10" | grep -q 'Library soname: \[libkavro.so.2\]' ||
        fail "the shared library's soname is not libkavro.so.2"
    export LD_LIBRARY_PATH="$PREFIX/lib"
else
    fail "no libkavro.a nor libkavro.so.2.10 under lib/"
fi
[ "$(find "$PREFIX/lib" -maxdepth 1 -name 'libkavro_*' | wc -l)" -eq 0 ] || fail "layer libraries are installed"
# What must not be there: the kit's own headers but kit.h, the headless interface, the platform layer.
for h in kit/kit_internal.h kit/headless.h kit/keys.h kit/text_map.h kit/window_view.h kit/script.h app/testing.h; do
    [ -e "$PREFIX/include/kavro/$h" ] && fail "private header installed: $h"
done
[ "$(find "$PREFIX/include/kavro/kit" -type f | wc -l)" -eq 1 ] || fail "the kit installs more than kit.h"
[ -e "$PREFIX/include/kavro/platform" ] && fail "the platform layer's headers are installed"
for h in $(cd "$PREFIX/include" && find kavro -name '*_internal.h'); do
    fail "private header installed: $h"
done
grep -q '_internal\.h' "$PREFIX/include/kavro/kavro.h" && fail "kavro.h includes a private header"
# Every include of an installed header names another installed header as <kavro/...>.
for h in $(cd "$PREFIX/include" && find kavro -name '*.h'); do
    grep -q '#include "' "$PREFIX/include/$h" && fail "$h still has a quoted include"
    for inc in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(kavro\/[^>]*\)>.*/\1/p' "$PREFIX/include/$h"); do
        [ -f "$PREFIX/include/$inc" ] || fail "$h includes $inc, which is not installed"
    done
done
# Each installed header compiles alone, warning-free, with the prefix as the only include folder: it brings
# what it uses with it.
mkdir -p "$WORK/alone"
for h in $(cd "$PREFIX/include" && find kavro -name '*.h' | sort); do
    printf '#include <%s>\n' "$h" >"$WORK/alone/$(echo "$h" | tr / _).cpp"
done
for tu in "$WORK"/alone/*.cpp; do
    "$CXX" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$PREFIX/include" "$tu" >"$tu.txt" 2>&1 ||
        fail "$(sed -n 's/#include <\(.*\)>/\1/p' "$tu") does not compile alone: $(head -n 3 "$tu.txt")"
done
# The reference goes with the package when it was built before the install.
if [ -f "$BUILD/docs/html/index.html" ]; then
    [ -f "$PREFIX/share/doc/kavro/html/index.html" ] || fail "the built reference is not installed in share/doc/kavro/html"
    [ -f "$PREFIX/share/doc/kavro/html/classkavro_1_1TApp.html" ] || fail "the installed reference lacks TApp's page"
fi
# Nothing a run writes is in the shipped system folder.
for f in register.log kavro.cfg Debug.txt; do
    [ -e "$PREFIX/share/kavro/system/$f" ] && fail "the installed system folder holds $f"
done

# 3. pkg-config: the version, the system folder, and the flags.
[ "$(pkg-config --modversion kavro)" = "2.10" ] || fail "pkg-config --modversion kavro is not 2.10"
[ "$(pkg-config --variable=systemdir kavro)" = "$PREFIX/share/kavro/system" ] ||
    fail "pkg-config --variable=systemdir kavro is $(pkg-config --variable=systemdir kavro)"
pkg-config --cflags kavro | grep -q -- "-I$PREFIX/include" || fail "pkg-config --cflags kavro lacks the include folder"
pkg-config --libs kavro | grep -q -- "-L$PREFIX/lib -lkavro" || fail "pkg-config --libs kavro lacks the library"

# 4. The template with pkg-config (its Makefile), run headless through its script, and its UI test.
cp -R "$SOURCE/examples/hello" "$WORK/pc"
rm -rf "$WORK/pc/build"
if (cd "$WORK/pc" && make CXX="$CXX" CXXFLAGS="$FLAGS" LDFLAGS="$FLAGS" hello hello_test) >"$WORK/pc/build.txt" 2>&1; then
    mkdir -p "$WORK/pc-run"
    (cd "$WORK/pc-run" && KAVROPATH=$(pkg-config --variable=systemdir kavro) KAVRO_VIDEO=headless \
        KAVRO_INPUT="$WORK/pc/quit.script" KAVRO_TRACE="$WORK/pc-run/trace.txt" "$WORK/pc/hello" \
        </dev/null >out.txt 2>err.txt)
    status=$?
    [ "$status" -eq 0 ] || fail "pkg-config: the template ends with status $status, not 0"
    grep -qxF 'Application finished' "$WORK/pc-run/trace.txt" || fail "pkg-config: the template's run did not finish"
    grep -q 'Hello, the KAVRO application template' "$WORK/pc-run/out.txt" || fail "pkg-config: no banner of the template"
    # The one library keeps the toolkit's classes that the template never names: the register lists them.
    for class in '000E - TDialog' '0012 - TStaticText' '0016 - TRadioBox' '002C - TApp'; do
        grep -qxF "$class" "$PREFIX/share/kavro/system/register.log" || fail "pkg-config: the register lacks $class"
    done
    (cd "$WORK/pc" && KAVROPATH=$(pkg-config --variable=systemdir kavro) ./hello_test </dev/null) >"$WORK/pc-test.txt" 2>&1 ||
        fail "pkg-config: the template's UI test failed"
    grep -q '^\[  PASSED  \] 1 test' "$WORK/pc-test.txt" || fail "pkg-config: the UI test did not pass its one test"
else
    fail "pkg-config: the template does not build"
fi

# 5. The template with find_package(Kavro): configured against the prefix only, built, and its tests run
#    by ctest (the script run and the UI test).
mkdir -p "$WORK/cmake"
if cmake -S "$SOURCE/examples/hello" -B "$WORK/cmake/build" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" \
    >"$WORK/cmake/configure.txt" 2>&1; then
    grep -qx "Kavro_DIR:PATH=$PREFIX/lib/cmake/Kavro" "$WORK/cmake/build/CMakeCache.txt" ||
        fail "find_package: Kavro was not found in the prefix"
    if cmake --build "$WORK/cmake/build" -j 2 >"$WORK/cmake/build.txt" 2>&1; then
        (cd "$WORK/cmake/build" && ctest --output-on-failure </dev/null) >"$WORK/cmake/ctest.txt" 2>&1 ||
            fail "find_package: the template's tests failed"
        grep -q '100% tests passed, 0 tests failed out of 2' "$WORK/cmake/ctest.txt" ||
            fail "find_package: not both of the template's tests passed"
    else
        fail "find_package: the template does not build"
    fi
else
    fail "find_package: the template's configure failed"
fi

# 6. The examples installed as source: the template, the gallery and the guide's examples, each building
#    against the prefix alone; the gallery run headless through its dialog, the guide's through their scripts.
for d in hello gallery guide; do
    [ -f "$PREFIX/share/kavro/examples/$d/CMakeLists.txt" ] || fail "not installed: share/kavro/examples/$d"
done
[ -e "$PREFIX/share/kavro/examples/hello/build" ] && fail "a build folder is installed with the examples"
for d in gallery guide; do
    mkdir -p "$WORK/examples-$d"
    if cmake -S "$PREFIX/share/kavro/examples/$d" -B "$WORK/examples-$d/build" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $FLAGS" \
        -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" >"$WORK/examples-$d/configure.txt" 2>&1 &&
        cmake --build "$WORK/examples-$d/build" -j 2 >"$WORK/examples-$d/build.txt" 2>&1; then
        :
    else
        fail "the installed $d examples do not build: $(grep -m 3 -E 'error|warning' "$WORK/examples-$d/build.txt" "$WORK/examples-$d/configure.txt")"
    fi
done
if [ -x "$WORK/examples-gallery/build/gallery" ]; then
    mkdir -p "$WORK/gallery-run"
    printf 'wait 10\nkey 0x3C00\nwait 20\nkey 13\nwait 20\nkey 0x1000\nwait 5\n' >"$WORK/gallery-run/quit.script"
    (cd "$WORK/gallery-run" && KAVROPATH="$PREFIX/share/kavro/system" KAVRO_VIDEO=headless \
        KAVRO_INPUT="$WORK/gallery-run/quit.script" KAVRO_TRACE="$WORK/gallery-run/trace.txt" \
        "$WORK/examples-gallery/build/gallery" </dev/null >out.txt 2>err.txt)
    status=$?
    [ "$status" -eq 0 ] || fail "the installed gallery ends with status $status, not 0: $(cat "$WORK/gallery-run/err.txt")"
    grep -q 'gallery dialog ended' "$WORK/gallery-run/trace.txt" || fail "the installed gallery's dialog did not run"
fi
if [ -f "$WORK/examples-guide/build/CTestTestfile.cmake" ]; then
    (cd "$WORK/examples-guide/build" && ctest --output-on-failure </dev/null) >"$WORK/examples-guide/ctest.txt" 2>&1 ||
        fail "the installed guide examples' runs failed: $(tail -n 20 "$WORK/examples-guide/ctest.txt")"
    grep -q '100% tests passed, 0 tests failed out of 7' "$WORK/examples-guide/ctest.txt" ||
        fail "not all seven of the installed guide examples ran"
fi

# 7. The README's example application and test are the template's, line for line.
for f in hello.h main.cpp hello_test.cpp; do
    sed -e '/^\/\//d' -e '/^#pragma once$/d' -e '/^$/d' "$SOURCE/examples/hello/$f" |
        expect_in_order "$SOURCE/README.md" >/dev/null || fail "README.md does not show examples/hello/$f as it is"
done

end_checks "install_template: all checks passed"
