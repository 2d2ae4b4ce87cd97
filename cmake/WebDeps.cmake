# The browser build (emscripten): SDL2, Bullet and SQLite come from the folder that
# scripts/web.sh fills (FG_WEB_DEPS), built for WebAssembly from Debian's source packages.
# They are offered under the same target names the desktop build finds with pkg-config, so
# the folders' own CMake files stay as they are.

if(NOT FG_WEB_DEPS OR NOT EXISTS "${FG_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs FG_WEB_DEPS, the folder of its libraries: "
                      "build it with scripts/web.sh")
endif()

function(fg_web_library target lib)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${FG_WEB_DEPS}/lib/${lib}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

fg_web_library(SQLite::SQLite3 libsqlite3.a "${FG_WEB_DEPS}/include")
fg_web_library(PkgConfig::BULLET libBullet.a "${FG_WEB_DEPS}/include/bullet")
fg_web_library(PkgConfig::FG_SDL2 libSDL2.a "${FG_WEB_DEPS}/include/SDL2")
# stb: Debian's headers serve both builds; the browser's copy of its code is built beside.
fg_web_library(PkgConfig::FG_STB libstb.a /usr/include/stb)

# The GL declarations the renderer loads by name; emscripten's sysroot lacks the core ones.
file(COPY /usr/include/GL/glcorearb.h DESTINATION "${CMAKE_BINARY_DIR}/web-gl/GL")
set(FG_GL_INCLUDE_DIR "${CMAKE_BINARY_DIR}/web-gl" CACHE PATH "" FORCE)

# pkg-config only knows this machine's libraries: the targets above stand in for them.
# A folder asking for one not built for the browser stops the configure with its name.
function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "The browser build has no library for ${prefix}")
  endif()
endfunction()
