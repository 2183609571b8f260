# The web build (emscripten): the same game code on the kit's web back end, with the page,
# packed into ${CMAKE_BINARY_DIR}/site as plain static files.
#
# The pictures, sounds, data files and the system-font texts come from tools of a native
# build (ORVANTA_NATIVE_BUILD, built first: targets assetgen and textbake). The tune is
# rendered from the MIDI file with fluidsynth and the desktop's General MIDI sound font and
# compressed with opusenc.

set(ORVANTA_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "A native build folder with assetgen and textbake built")
set(ORVANTA_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "The General MIDI sound font the tune is rendered with")
set(ORVANTA_TUNE_BITRATE 64 CACHE STRING "The tune's bitrate in kbit/s")
find_program(FLUIDSYNTH fluidsynth REQUIRED)
find_program(OPUSENC opusenc REQUIRED)
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)

# nlohmann/json is header-only; its headers are taken from the machine's package without
# putting the machine's whole include folder in front of emscripten's own.
set(ORVANTA_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${ORVANTA_JSON_INCLUDE})
if(NOT EXISTS ${ORVANTA_JSON_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${ORVANTA_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()

# The json library as the native build's target is named, so the layers link it the same way.
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ORVANTA_JSON_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The picture's 8-pixel rows (src/kit/PixelRows.h) are vectors: with WebAssembly SIMD they run
# as such. Browsers without it get a scalar build of the same program beside it, which the
# page loads instead (ORVANTA_WEB_SCALAR_SITE: this configure is that build, made by the SIMD
# one into its site with the SIMD build's assets, and nothing else).
option(ORVANTA_WEB_SIMD "The page's program with WebAssembly SIMD, and a scalar one beside it" ON)
set(ORVANTA_WEB_SCALAR_SITE "" CACHE PATH "Set by the SIMD build: build only the scalar program, into this site")
set(ORVANTA_WEB_SCALAR_ASSETS "" CACHE PATH "Set by the SIMD build: the assets the scalar program packs")
# The SIMD build also has bulk memory (every browser with SIMD has it): a memcpy or memset is
# then one memory.copy or memory.fill, where without it a long one is a call out to the page's
# script. The scalar build, for older browsers, goes without. This linker takes thread-local
# storage with bulk memory only in a threaded program, and the page's has one thread, so there
# it is plain static storage (kit/ThreadLocal.h).
if(ORVANTA_WEB_SIMD)
  add_compile_options(-msimd128 -mbulk-memory -DORVANTA_ONE_THREAD)
  add_link_options(-mbulk-memory)
endif()
# Optimised for size (-Os: -Oz saves 4 KB more but slows the blits): the wasm is part of every
# first visit. IEEE arithmetic is kept at every level, so the frames are the same.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")

add_subdirectory(src)

if(ORVANTA_WEB_SCALAR_SITE)
  set(SITE ${ORVANTA_WEB_SCALAR_SITE})
  set(ASSETS ${ORVANTA_WEB_SCALAR_ASSETS})
else()
  set(SITE ${CMAKE_BINARY_DIR}/site)
  set(ASSETS ${CMAKE_BINARY_DIR}/assets)
endif()
set(NATIVE_ASSETGEN ${ORVANTA_NATIVE_BUILD}/tools/assetgen/assetgen)
set(NATIVE_TEXTBAKE ${ORVANTA_NATIVE_BUILD}/tools/textbake/textbake)

set(KIT_LIBRARY ${CMAKE_SOURCE_DIR}/src/kit/web/kit.js)
# The page calls the game's frames (orvanta_step) after main has returned: no frame waits
# inside the game, so its stack needs no unwinding and rewinding.
set(WEB_LINK_OPTIONS
  -Os -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  # Functions only the page calls: named here, the linker keeps them.
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_orvanta_canvas_changes','_orvanta_games_finished','_orvanta_last_game','_orvanta_submission','_orvanta_submission_problem','_orvanta_recording','_orvanta_watch_plan','_orvanta_watch_frame','_orvanta_watch_last_frame','_orvanta_watch_seek','_orvanta_watch_speed','_orvanta_watch_paused','_orvanta_watch_marks','_orvanta_watch_control','_orvanta_muted','_orvanta_set_mute']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','addRunDependency','removeRunDependency']"
  "SHELL:--js-library ${KIT_LIBRARY}")

# The files the game reads lie in the site's game/ folder, each also packed with gzip, and the
# page writes them into /game before the program reads them: the title's first, the rest while
# it plays (cmake/PackGameFiles.cmake). They are read-only, as the game's own are: the player's
# live in /player. The list of them is a script run before the program's own.
set(GAME_FILE_LIST ${ASSETS}-list.js)
set(GAME_FILES -sFORCE_FILESYSTEM=1 "SHELL:--pre-js ${GAME_FILE_LIST}")

add_executable(orvanta src/app/main.cpp)
target_link_libraries(orvanta PRIVATE orvanta_app orvanta_kit_${ORVANTA_BACKEND})
target_link_options(orvanta PRIVATE ${WEB_LINK_OPTIONS} ${GAME_FILES})
set_target_properties(orvanta PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE} SUFFIX ".js"
  LINK_DEPENDS "${KIT_LIBRARY};${GAME_FILE_LIST}")
# The program packed as the game's files are, for the page to unpack.
add_custom_command(TARGET orvanta POST_BUILD
  COMMAND ${GZIP} -9 -n -c $<TARGET_FILE_DIR:orvanta>/$<TARGET_FILE_BASE_NAME:orvanta>.wasm
    > $<TARGET_FILE_DIR:orvanta>/$<TARGET_FILE_BASE_NAME:orvanta>.wasm.gzip
  VERBATIM)
if(ORVANTA_WEB_SCALAR_SITE)
  set_target_properties(orvanta PROPERTIES OUTPUT_NAME orvanta-scalar)
  return()
endif()

# A fresh folder each time, so that the shipped data files are the generator's defaults.
add_custom_command(
  OUTPUT ${ASSETS}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ASSETS}
  COMMAND ${NATIVE_ASSETGEN} ${ASSETS}
  COMMAND ${NATIVE_TEXTBAKE} ${ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETS}/stamp
  DEPENDS ${NATIVE_ASSETGEN} ${NATIVE_TEXTBAKE}
  COMMENT "Generating the site's pictures, sounds, data files and system-font texts")

# What the intro's frames read (and start-up before them: the data files and the system-font
# texts) comes first; the other pictures and sounds arrive while the title shows.
set(FIRST_GAME_FILES images/intro.bmp data/help.dat data/pass.txt data/scores.sco fonts/system-texts.bin)
add_custom_command(
  OUTPUT ${GAME_FILE_LIST}
  COMMAND ${CMAKE_COMMAND} -DASSETS=${ASSETS} -DSITE=${SITE} -DGZIP=${GZIP} -DLIST=${GAME_FILE_LIST}
    "-DFIRST=${FIRST_GAME_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/PackGameFiles.cmake
  DEPENDS ${ASSETS}/stamp ${CMAKE_SOURCE_DIR}/cmake/PackGameFiles.cmake
  COMMENT "Putting the game's files into the site, packed"
  VERBATIM)

add_custom_command(
  OUTPUT ${SITE}/music/1.opus
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}/music
  COMMAND ${FLUIDSYNTH} -q -n -i -r 48000 -F ${CMAKE_BINARY_DIR}/tune.wav ${ORVANTA_SOUND_FONT} ${ASSETS}/music/1.mid
  COMMAND ${OPUSENC} --quiet --bitrate ${ORVANTA_TUNE_BITRATE} ${CMAKE_BINARY_DIR}/tune.wav ${SITE}/music/1.opus
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/tune.wav
  DEPENDS ${ASSETS}/stamp
  COMMENT "Rendering and compressing the tune")

set(PAGE_FILES index.html orvanta.css page.js touch.js mute.js controls.js awake.js a11y.js hall.js tables.js watch.js offline.js
  manifest.webmanifest)
set(PAGE_OUTPUTS)
foreach(file ${PAGE_FILES})
  add_custom_command(OUTPUT ${SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND PAGE_OUTPUTS ${SITE}/${file})
endforeach()
# The page's icons, drawn by the generator with the desktop's.
set(ICON_FILES orvanta-32.png orvanta-180.png orvanta-192.png orvanta-512.png orvanta-maskable-512.png)
list(TRANSFORM ICON_FILES PREPEND icons/ OUTPUT_VARIABLE ICON_NAMES)
list(TRANSFORM ICON_NAMES PREPEND ${SITE}/ OUTPUT_VARIABLE ICON_OUTPUTS)
add_custom_command(OUTPUT ${ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ASSETS}/icon/web ${SITE}/icons
  DEPENDS ${ASSETS}/stamp)
# Says that no hall serves the site, so that a static host answers the page's question instead
# of a 404; a hall answers it in its place. Not one of the offline files: it is always asked of
# the network.
add_custom_command(OUTPUT ${SITE}/hall.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/hall.json ${SITE}/hall.json
  DEPENDS ${CMAKE_SOURCE_DIR}/web/hall.json)
add_custom_target(site_files ALL DEPENDS ${ASSETS}/stamp ${GAME_FILE_LIST} ${SITE}/music/1.opus ${PAGE_OUTPUTS} ${ICON_OUTPUTS}
  ${SITE}/hall.json)

add_dependencies(orvanta site_files)

# The scalar program, built by a configure of its own (the same sources without SIMD) into
# this site once its assets are made.
if(ORVANTA_WEB_SIMD)
  include(ExternalProject)
  ExternalProject_Add(orvanta_scalar
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/scalar
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DORVANTA_STRICT=${ORVANTA_STRICT} -DORVANTA_NATIVE_BUILD=${ORVANTA_NATIVE_BUILD}
      -DORVANTA_WEB_SIMD=OFF -DORVANTA_WEB_SCALAR_SITE=${SITE} -DORVANTA_WEB_SCALAR_ASSETS=${ASSETS}
    # It reads the same game files, which the SIMD build has put into the site.
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target orvanta
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS orvanta)
  set(SCALAR_FILES orvanta-scalar.js orvanta-scalar.wasm orvanta-scalar.wasm.gzip)
  set(SCALAR_TARGET orvanta_scalar)
endif()

# The service worker that keeps the site for offline play names every file with its hash, so
# it is written last: a change to any file is a new version.
# The page takes the packed game files and wasm; the plain ones (for a browser that cannot
# unpack them) and the scalar program are kept only where a browser asked for them.
set(OFFLINE_FILES ${PAGE_FILES} ${ICON_NAMES} orvanta.js orvanta.wasm.gzip)
set(OFFLINE_LAZY_FILES music/1.opus orvanta.wasm ${SCALAR_FILES})
list(JOIN OFFLINE_FILES "," OFFLINE_FILES)
add_custom_command(OUTPUT ${SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
    "-DFILES=${OFFLINE_FILES}" "-DLAZY_FILES=${OFFLINE_LAZY_FILES}" -DPACKED_FOLDER=game
    -P ${CMAKE_SOURCE_DIR}/cmake/ServiceWorker.cmake
  DEPENDS orvanta ${SCALAR_TARGET} ${CMAKE_SOURCE_DIR}/web/sw.js
    ${CMAKE_SOURCE_DIR}/cmake/ServiceWorker.cmake
    ${PAGE_OUTPUTS} ${ICON_OUTPUTS} ${SITE}/music/1.opus ${GAME_FILE_LIST}
  COMMENT "Writing the service worker for this version of the site"
  VERBATIM)
add_custom_target(site_worker ALL DEPENDS ${SITE}/sw.js)

# The brotli and gzip copies beside each compressible file, for a server that sends them. The
# worker is written after every other file has changed, so a new worker means new copies.
set(COMPRESSED_STAMP ${CMAKE_BINARY_DIR}/site-compressed.stamp)
add_custom_command(OUTPUT ${COMPRESSED_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DBROTLI=${BROTLI} -DGZIP=${GZIP}
    -P ${CMAKE_SOURCE_DIR}/cmake/CompressSite.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${COMPRESSED_STAMP}
  DEPENDS ${SITE}/sw.js ${SITE}/hall.json ${CMAKE_SOURCE_DIR}/cmake/CompressSite.cmake
  COMMENT "Writing the brotli and gzip copies of the site's files"
  VERBATIM)
add_custom_target(site_compressed ALL DEPENDS ${COMPRESSED_STAMP})
# Each file is made by its own target first, never a second time by this one.
add_dependencies(site_compressed site_worker site_files)

# The frame benchmark in the browser (not part of the site): build-web/bench/, run by
# tests/web/bench.mjs.
set(BENCH ${CMAKE_BINARY_DIR}/bench)
add_executable(orvanta_web_bench bench/Screens.cpp bench/web/WebBench.cpp)
target_link_libraries(orvanta_web_bench PRIVATE orvanta_app orvanta_kit_web)
target_link_options(orvanta_web_bench PRIVATE ${WEB_LINK_OPTIONS} ${GAME_FILES})
set_target_properties(orvanta_web_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BENCH} SUFFIX ".js"
  LINK_DEPENDS "${KIT_LIBRARY};${GAME_FILE_LIST}")
# It reads the site's game files (all of them before it starts: its page says so).
add_custom_command(TARGET orvanta_web_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/index.html ${BENCH}/index.html
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${SITE}/game ${BENCH}/game)
add_dependencies(orvanta_web_bench site_files)
