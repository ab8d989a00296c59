#!/usr/bin/env bash
# The installed engine as a front end meets it. Installs the build into a
# scratch prefix, checks what lies there, then runs the plane example
# through the installed host and through two small C clients, one found by
# find_package(Korva), one by pkg-config; nothing of the build folder is
# used at run time.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
src=$2
version=$3
major=${version%%.*}
work=$(mktemp -d "${TMPDIR:-/tmp}/korva_install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# What a front end needs, under the usual names.
libdir=$(dirname "$(find "$prefix" -name "libkorva.so.$version" -print -quit)")
[ -n "$libdir" ] && [ "$libdir" != . ] || fail "no libkorva.so.$version under $prefix"
[ "$(readlink "$libdir/libkorva.so.$major")" = "libkorva.so.$version" ] ||
  fail "libkorva.so.$major does not name libkorva.so.$version"
[ -L "$libdir/libkorva.so" ] || fail "no libkorva.so link for the linker"
readelf -d "$libdir/libkorva.so.$version" | grep -q "SONAME.*\[libkorva.so.$major\]" ||
  fail "the library's so-name is not libkorva.so.$major"
for f in include/korva/korva.h include/korva/version.h bin/korva share/doc/korva/docs/input.md \
  share/doc/korva/docs/output.md share/doc/korva/README.md; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -f "$libdir/cmake/Korva/KorvaConfig.cmake" ] || fail "no CMake package"
[ -f "$libdir/cmake/Korva/KorvaConfigVersion.cmake" ] || fail "no CMake package version file"
[ -f "$libdir/pkgconfig/korva.pc" ] || fail "no pkg-config file"
# The only symbol a front end can reach is the entry point.
syms=$(nm -D --defined-only "$libdir/libkorva.so.$version" | awk '$2 ~ /^[TDBVW]$/ { print $3 }' |
  grep -v '^_' || true)
[ "$syms" = IKORVA ] || fail "the library exports more than IKORVA: $syms"

# Each run works in a fresh copy of the plane example.
example() {
  rm -rf "$work/run"
  cp -r "$src/examples/plane" "$work/run"
}
ranOk() {
  grep -q "ANALYSIS COMPLETED" "$work/run/plane.run" || fail "$1: no completed analysis in plane.run"
  [ -s "$work/run/plane.out" ] || fail "$1: no results file"
}
# The library a program loads, as the dynamic loader resolves it with no
# help from the environment.
loaded() { env -u LD_LIBRARY_PATH ldd "$1" | awk '/libkorva/ { print $3 }'; }
inPrefix() {
  local lib
  lib=$(loaded "$1")
  case "$lib" in
    "$prefix"/*) ;;
    *) fail "$1 loads libkorva from '$lib', not from the prefix" ;;
  esac
}

# The installed host: its version, and a run that finds the library beside
# it (run path relative to the host), not in the build folder.
[ "$("$prefix/bin/korva" --version)" = "korva $version" ] || fail "korva --version is not $version"
inPrefix "$prefix/bin/korva"
readelf -d "$prefix/bin/korva" | grep -E 'R(UN)?PATH' | grep -q "$build" &&
  fail "the installed host still points into the build folder"
example
env -u LD_LIBRARY_PATH "$prefix/bin/korva" "$work/run" || fail "the installed host did not complete the example"
ranOk "installed host"

# The host of the build tree and the installed one search no folder but the
# one their run path names relative to them: no empty entry and no relative
# one, which the loader takes from the current directory (a libc.so.6 in the
# folder a user runs the host from would be loaded). Run from a folder that
# holds such libraries, each still starts.
mkdir "$work/trap"
for f in libc.so.6 libkorva.so.1 libgomp.so.1 libstdc++.so.6; do echo "not a library" >"$work/trap/$f"; done
for h in "$build/bin/korva" "$prefix/bin/korva"; do
  rp=$(readelf -d "$h" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]$/\2/p')
  [ -n "$rp" ] || fail "$h has no run path"
  IFS=: read -r -a entries <<<"$rp:"
  [ "${#entries[@]}" -gt 0 ] || fail "$h has an empty run path"
  case ":$rp:" in *::*) fail "$h has an empty run path entry: [$rp]" ;; esac
  for e in "${entries[@]}"; do
    case "$e" in
      '$ORIGIN'/*) ;;
      *) fail "$h has a run path entry not relative to itself: '$e' in [$rp]" ;;
    esac
  done
  (cd "$work/trap" && env -u LD_LIBRARY_PATH "$h" --version >/dev/null 2>&1) ||
    fail "$h does not start in a folder holding libraries of the same names"
done

# A C client through the CMake package.
cmake -S "$src/tests/install/client" -B "$work/cmake-client" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DKORVA_EXPECTED_VERSION="$version" -DCMAKE_BUILD_TYPE=Release >"$work/client.log" 2>&1 &&
  cmake --build "$work/cmake-client" >>"$work/client.log" 2>&1 ||
  { cat "$work/client.log"; fail "the find_package client did not build"; }
inPrefix "$work/cmake-client/client"
example
env -u LD_LIBRARY_PATH "$work/cmake-client/client" "$work/run" || fail "the find_package client failed"
ranOk "find_package client"

# The same client through pkg-config.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion korva)" = "$version" ] || fail "pkg-config gives another version"
pclib=$(pkg-config --variable=libdir korva)
# shellcheck disable=SC2046
cc -std=c90 -pedantic -Wall -Wextra -Werror -D_POSIX_C_SOURCE=200809L \
  -DKORVA_EXPECTED_VERSION="\"$version\"" "$src/tests/install/client/client.c" \
  $(pkg-config --cflags --libs korva) -Wl,-rpath,"$pclib" -o "$work/pc-client" ||
  fail "the pkg-config client did not build"
inPrefix "$work/pc-client"
example
env -u LD_LIBRARY_PATH "$work/pc-client" "$work/run" || fail "the pkg-config client failed"
ranOk "pkg-config client"

# The header is C++ too.
printf '#include <korva/korva.h>\nint main() { return IKORVA(0) == KORVA_STATUS_UNKNOWN_REQUEST ? 0 : 1; }\n' \
  >"$work/cxx.cpp"
c++ -Wall -Wextra -Werror "$work/cxx.cpp" $(pkg-config --cflags --libs korva) -Wl,-rpath,"$pclib" \
  -o "$work/cxx-client" || fail "the header does not compile as C++"
env -u LD_LIBRARY_PATH "$work/cxx-client" || fail "the C++ client failed"
echo "install test: library, header, host, CMake package and pkg-config file work from $prefix"
