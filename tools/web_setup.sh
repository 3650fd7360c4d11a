#!/usr/bin/env bash
# Builds the libraries the web build needs to WebAssembly, from Debian's own
# source packages: Bullet, SQLite, simdjson and libsndfile, the same libraries
# the native build links. The DejaVu faces the game's text uses are copied
# from Debian's font packages into BUILD/fonts, to be packed beside the game. The sources come through a private apt source list, lists and
# cache under the build folder, so the machine's /etc/apt is never touched.
# Everything lands in BUILD/deps/prefix (headers, static wasm libraries,
# pkg-config files, simdjson's CMake package); a second run with the prefix
# complete does nothing.
#
#   tools/web_setup.sh [BUILD]    (BUILD defaults to build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-web}")
deps=$build/deps
prefix=$deps/prefix
jobs=${DUSK_JOBS:-$(nproc 2>/dev/null || echo 4)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The fonts: the family's four faces, as the native build finds them.
mkdir -p "$build/fonts"
for face in DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique; do
  src=/usr/share/fonts/truetype/dejavu/$face.ttf
  if [ ! -f "$src" ]; then
    echo "web setup: $src is missing (tools/setup.sh installs it)" >&2
    exit 1
  fi
  cp -u "$src" "$build/fonts/"
done

# Navigation: Recast and Detour as the npm packages @recast-navigation/core
# and @recast-navigation/wasm (prebuilt wasm), into the build folder's
# node_modules, which the node build loads them from and the site copies.
recast_version=0.44.0
node_dir=$build/node
if [ "$(cat "$node_dir/node_modules/@recast-navigation/core/package.json" 2>/dev/null | grep -c "\"version\": \"$recast_version\"")" = 0 ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"name":"duskhouse-web","private":true}' > "$node_dir/package.json"
  npm install --prefix "$node_dir" --no-audit --no-fund --silent \
    "@recast-navigation/core@$recast_version" "@recast-navigation/wasm@$recast_version"
fi

# googletest's sources, as Debian's googletest package ships them for the
# native tests to build, for the text tests the web build runs in node.
if [ ! -d /usr/src/googletest/googletest/src ]; then
  echo "web setup: /usr/src/googletest is missing (tools/setup.sh installs libgtest-dev)" >&2
  exit 1
fi
mkdir -p "$build/googletest"
cp -ru /usr/src/googletest/googletest/include /usr/src/googletest/googletest/src "$build/googletest/"

# Header-only libraries read by the engine itself (tinygltf and the JSON
# library it is written on, stb's font and picture readers): Debian's installed headers, as the native build
# uses them. Copied whenever one is missing, so a prefix made before they were
# needed gains them without being built again.
mkdir -p "$prefix/include"
for h in tiny_gltf.h nlohmann stb; do
  if [ ! -e "$prefix/include/$h" ]; then
    if [ ! -e "/usr/include/$h" ]; then
      echo "web setup: /usr/include/$h is missing (tools/setup.sh installs it)" >&2
      exit 1
    fi
    # Through a scratch copy, so a build reading the prefix never sees half of it.
    tmp=$(mktemp -d "$prefix/include/.copy.XXXXXX")
    cp -r "/usr/include/$h" "$tmp/"
    mv -T "$tmp/$h" "$prefix/include/$h" 2>/dev/null || true  # another run may have been first
    rm -rf "$tmp"
  fi
done

# The stamp names what the prefix holds; a prefix made before libsndfile
# joined is completed rather than rebuilt (each library below is skipped
# once it is there).
stamp=$prefix/.complete-2
if [ -f "$stamp" ]; then
  exit 0
fi

for tool in emcc emcmake emar dpkg-source tclsh; do
  if ! command -v "$tool" >/dev/null; then
    echo "web setup: $tool is missing (tools/setup.sh installs it)" >&2
    exit 1
  fi
done

# The sources: Debian's, through a private apt state.
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $release main" > "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
cd "$deps/src"
if ! ls bullet_*.dsc sqlite3_*.dsc simdjson_*.dsc libsndfile_*.dsc >/dev/null 2>&1; then
  apt-get "${apt_opts[@]}" update
  apt-get "${apt_opts[@]}" source --download-only bullet sqlite3 simdjson libsndfile
fi
unpack() {  # the unpacked tree of source package $1
  local dsc
  dsc=$(ls "$1"_*.dsc | head -n1)
  local dir="$1-${dsc#"$1"_}"
  dir=${dir%.dsc}
  dir=${dir%-*}  # the Debian revision is not part of the folder name
  if [ ! -d "$dir" ]; then
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  fi
  echo "$deps/src/$dir"
}
bullet_src=$(unpack bullet)
sqlite_src=$(unpack sqlite3)
simdjson_src=$(unpack simdjson)
sndfile_src=$(unpack libsndfile)
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

# SQLite: the single-file source made from the full tree (needs tclsh), built
# single-threaded (the game's store runs on the main thread only) and without
# loadable extensions, which the browser cannot offer.
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  mkdir -p "$deps/sqlite-amalgamation"
  ( cd "$deps/sqlite-amalgamation" && [ -f sqlite3.c ] || { "$sqlite_src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null; } )
  emcc -O2 -c "$deps/sqlite-amalgamation/sqlite3.c" -o "$deps/sqlite-amalgamation/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite-amalgamation/sqlite3.o"
  cp "$deps/sqlite-amalgamation/sqlite3.h" "$prefix/include/"
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$prefix/include/sqlite3.h")
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine (WebAssembly)
Version: $version
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC
fi

# Bullet: the dynamics, collision and maths libraries only, in floats as
# Debian's native build.
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  emcmake cmake -S "$bullet_src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF >/dev/null
  cmake --build "$deps/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet"
  ( cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \; )
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$deps/bullet-build" -name "lib$lib.a" | head -n1)" "$prefix/lib/"
  done
  cat > "$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet Continuous Collision Detection and Physics Library (WebAssembly)
Version: 3.24
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${prefix}/include/bullet
PC
fi

# simdjson: its own CMake build, installed with its CMake package so that the
# game's find_package(simdjson) finds it.
if [ ! -f "$prefix/lib/libsimdjson.a" ]; then
  emcmake cmake -S "$simdjson_src" -B "$deps/simdjson-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF \
    -DSIMDJSON_ENABLE_THREADS=OFF >/dev/null
  cmake --build "$deps/simdjson-build" -j "$jobs" >/dev/null
  cmake --install "$deps/simdjson-build" >/dev/null
fi

# libsndfile: WAV, AIFF and the other formats it reads on its own; without
# the external codecs (FLAC, Vorbis, Opus, MPEG), whose libraries are not
# built here, so OGG clips are not read in the browser.
if [ ! -f "$prefix/lib/libsndfile.a" ]; then
  emcmake cmake -S "$sndfile_src" -B "$deps/sndfile-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=OFF -DINSTALL_PKGCONFIG_MODULE=ON >/dev/null
  cmake --build "$deps/sndfile-build" -j "$jobs" >/dev/null
  cmake --install "$deps/sndfile-build" >/dev/null
fi

# Header-only libraries: Debian's installed headers, as the native build uses them.
for dir in fast_float; do
  if [ ! -d "/usr/include/$dir" ]; then
    echo "web setup: /usr/include/$dir is missing (tools/setup.sh installs it)" >&2
    exit 1
  fi
  rm -rf "${prefix:?}/include/$dir"
  cp -r "/usr/include/$dir" "$prefix/include/"
done

# The web C++ library has C++20 coroutines only under their draft names in
# <experimental/coroutine>; this <coroutine> (in the build folder, first on
# the web build's include path) gives them their standard names.
mkdir -p "$prefix/include/compat"
cat > "$prefix/include/compat/coroutine" <<'HDR'
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
HDR

touch "$stamp"
