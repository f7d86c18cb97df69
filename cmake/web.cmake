# The web build (emcmake cmake -DFLORIMO_WEB_DEPS=PREFIX; scripts/build-web does it): the libraries
# scripts/web-deps built for WebAssembly, under the names the desktop build finds them by, and the
# page's program. Each library is linked by its file: emcc reads -lSDL2_mixer as a request for one
# of its own ports, which download their sources.
if(NOT FLORIMO_WEB_DEPS OR NOT EXISTS ${FLORIMO_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "FLORIMO_WEB_DEPS must name the prefix scripts/web-deps built (${FLORIMO_WEB_DEPS})")
endif()
# Where the page keeps the bundled fonts (scripts/build-web puts them there).
set(FLORIMO_WEB_FONT_DIR /fonts/)

function(florimo_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${FLORIMO_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${FLORIMO_WEB_DEPS}/include")
endfunction()
florimo_web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libSDL2.a libz.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${FLORIMO_WEB_DEPS}/include/SDL2)
florimo_web_library(PkgConfig::MINIZIP libminizip.a libz.a)
set_property(TARGET PkgConfig::MINIZIP APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${FLORIMO_WEB_DEPS}/include/minizip)
florimo_web_library(PkgConfig::SPNG libspng.a libz.a)
florimo_web_library(PkgConfig::DEFLATE libdeflate.a)
florimo_web_library(pugixml::pugixml libpugixml.a)

# Header-only libraries (nlohmann-json, stb) from the same prefix.
include_directories(SYSTEM ${FLORIMO_WEB_DEPS}/include)

# The page's program: web/main.cpp over the desktop program's parts; out: florimo.js, florimo.wasm.
function(florimo_web_program)
  add_executable(florimo_web web/main.cpp)
  target_link_libraries(florimo_web PRIVATE florimo_app florimo_desktop_entry)
  # EM_ASM blocks name their arguments $0, $1, ...
  target_compile_options(florimo_web PRIVATE -Wno-dollar-in-identifier-extension)
  set_target_properties(florimo_web PROPERTIES OUTPUT_NAME florimo SUFFIX .js)
  target_link_options(florimo_web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -lGL
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','HEAPU8']"
    --js-library ${CMAKE_SOURCE_DIR}/web/library.js --pre-js ${CMAKE_SOURCE_DIR}/web/page-module.js)
  set_property(TARGET florimo_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/page-module.js
                                                              ${CMAKE_SOURCE_DIR}/web/library.js)
endfunction()
