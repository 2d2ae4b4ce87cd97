#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly and WebGL2) into build/web/: the page, its
# script, the wasm and the packed data (font). With --serve it then serves build/web/ on
# 127.0.0.1 and prints the address; with --test it runs the browser test and the headless
# scenario runner built to wasm under node.
#
# Everything comes from Debian's packages and the npm registry: emscripten and chromium
# from Debian, SDL2, Bullet and SQLite from Debian's source packages (built once into
# build/web-deps/), puppeteer-core from npm. Nothing is downloaded by emscripten itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=0
run_tests=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --test) run_tests=1 ;;
    --port)
      shift
      port=${1:-}
      if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "web: --port wants a port number from 1 to 65535" >&2
        exit 2
      fi
      ;;
    -h | --help)
      echo "usage: scripts/web.sh [--serve [--port N]] [--test]"
      exit 0
      ;;
    *)
      echo "web: unknown argument '$1' (usage: scripts/web.sh [--serve [--port N]] [--test])" >&2
      exit 2
      ;;
  esac
  shift
done

jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then
  jobs=8
fi

bash scripts/setup.sh emscripten chromium dpkg-dev tcl fonts-dejavu-core

deps=$root/build/web-deps
# Bump when the recipe below changes, so a kept build tree rebuilds its libraries.
recipe=4
stamp=$deps/done-$recipe

# Debian's emscripten finds its own JavaScript tools among Debian's node modules.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

apt_private() {
  # Source entries derived from this machine's own apt sources, kept in a private list
  # so that no repository file of the system changes.
  local dir=$deps/apt
  rm -rf "$dir"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache")
  apt-get "${apt_opts[@]}" update -qq
}

# Compiles C or C++ files in parallel into objects under $2 and archives them as $3.
compile_archive() {
  local compiler=$1 objdir=$2 archive=$3
  shift 3
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'src="$1"; shift; obj="$0/$(echo "$src" | tr / _).o"; "$@" -c "$src" -o "$obj"' \
    "$objdir" {} "$compiler" "${flags[@]}"
  rm -f "$archive"
  emar rcs "$archive" "$objdir"/*.o
}

build_deps() {
  echo "web: building SDL2, Bullet, SQLite and stb for the browser (once, into build/web-deps/)"
  rm -rf "$deps"
  mkdir -p "$deps/src" "$deps/lib" "$deps/include"
  apt_private
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq libsdl2 bullet sqlite3 >/dev/null 2>&1) || {
    echo "web: cannot fetch the source packages libsdl2, bullet and sqlite3" >&2
    exit 1
  }
  local sdl bullet sqlite
  sdl=$(ls -d "$deps"/src/libsdl2-*/)
  bullet=$(ls -d "$deps"/src/bullet-*/)
  sqlite=$(ls -d "$deps"/src/sqlite3-*/)

  # SDL2: its source list for the browser, compiled directly (its CMake configure alone
  # takes minutes under emscripten).
  local sdl_src=()
  local d
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo events file \
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen \
    locale locale/emscripten misc misc/emscripten power power/emscripten render \
    render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer \
    timer/unix video video/emscripten video/yuv2rgb; do
    sdl_src+=("$sdl"src/$d/*.c)
  done
  compile_archive emcc "$deps/obj/sdl2" "$deps/lib/libSDL2.a" -O2 -w -I"$sdl"include \
    -I"$sdl"src -- "${sdl_src[@]}"
  mkdir -p "$deps/include/SDL2"
  cp "$sdl"include/*.h "$deps/include/SDL2/"

  # Bullet: its three core libraries, each from its one-file build.
  compile_archive em++ "$deps/obj/bullet" "$deps/lib/libBullet.a" -O2 -w -I"$bullet"src -- \
    "$bullet"src/btLinearMathAll.cpp "$bullet"src/btBulletCollisionAll.cpp \
    "$bullet"src/btBulletDynamicsAll.cpp
  mkdir -p "$deps/include/bullet"
  (cd "$bullet"src && find LinearMath BulletCollision BulletDynamics btBulletCollisionCommon.h \
    btBulletDynamicsCommon.h -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \;)

  # SQLite: the amalgamation made from the source package, then compiled for one thread.
  mkdir -p "$deps/obj/sqlite-amalgamation"
  (cd "$deps/obj/sqlite-amalgamation" && "$sqlite"configure --disable-tcl >/dev/null &&
    make -j "$jobs" sqlite3.c >/dev/null)
  compile_archive emcc "$deps/obj/sqlite" "$deps/lib/libsqlite3.a" -O2 -w \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -- \
    "$deps/obj/sqlite-amalgamation/sqlite3.c"
  cp "$deps/obj/sqlite-amalgamation/sqlite3.h" "$deps/include/"

  # stb: Debian's headers, their implementations compiled once (the desktop links
  # Debian's libstb).
  mkdir -p "$deps/obj/stb-src"
  printf '%s\n' '#define STB_TRUETYPE_IMPLEMENTATION' '#define STB_RECT_PACK_IMPLEMENTATION' \
    '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb_rect_pack.h>' \
    '#include <stb_truetype.h>' '#include <stb_image_write.h>' >"$deps/obj/stb-src/stb.c"
  compile_archive emcc "$deps/obj/stb" "$deps/lib/libstb.a" -O2 -w -isystem /usr/include/stb -- \
    "$deps/obj/stb-src/stb.c"

  rm -rf "$deps/src" "$deps/obj" "$deps/apt"
  touch "$stamp"
}

if [ ! -e "$stamp" ]; then
  build_deps
fi

# The game: its own CMake tree for the browser; the page goes to build/web/.
cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DFG_WEB_DEPS="$deps" -DFG_BUILD_TESTS=OFF -DFG_BUILD_BENCH=OFF >/dev/null
cmake --build build/web-build -j "$jobs"
rm -rf build/web
mkdir -p build/web
cp build/web-build/src/app/farmgame.html build/web/index.html
for f in farmgame.js farmgame.wasm farmgame.data; do
  cp "build/web-build/src/app/$f" build/web/
done
gz=0
for f in build/web/index.html build/web/farmgame.js build/web/farmgame.wasm build/web/farmgame.data; do
  gz=$((gz + $(gzip -9 -c "$f" | wc -c)))
done
echo "web: build/web/ is ready ($((gz / 1024)) KiB gzipped)"

if [ "$run_tests" = "1" ]; then
  bash tests/web/run.sh
fi

if [ "$serve" = "1" ]; then
  exec node tests/web/serve.mjs build/web "$port"
fi
