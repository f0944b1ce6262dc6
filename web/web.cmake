# The browser build (emscripten): engine.js, engine.wasm and engine.data (the content pack and the
# font, preloaded) beside index.html. scripts/build_web.sh configures it; see the README.
set(WEB_PACK_DIR "" CACHE PATH "The content pack to preload, made natively by scripts/make_content.sh")
set(WEB_FONT_FILE "" CACHE FILEPATH "The font the game draws with, as the native build finds it")
set(WEB_OUTPUT_DIR "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page and the program go")
if(NOT IS_DIRECTORY "${WEB_PACK_DIR}" OR NOT EXISTS "${WEB_FONT_FILE}")
  message(FATAL_ERROR "WEB_PACK_DIR and WEB_FONT_FILE must name the pack and the font")
endif()

# The libraries' own dependencies, which their pkg-config files name only for static links.
foreach(library mpg123 freetype png16 z)
  find_library(WEB_LIBRARY_${library} ${library} REQUIRED)
  target_link_libraries(engine PRIVATE ${WEB_LIBRARY_${library}})
endforeach()

# Asyncify lets the game's own loops (menus, windows, fades, questions) hand the browser its turn
# at every frame wait without being rewritten as callbacks.
target_link_options(engine PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall -sEXPORTED_FUNCTIONS=_main,_WebStateDump -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${WEB_PACK_DIR}@/share/${ENGINE_APP_NAME}"
  "SHELL:--preload-file ${WEB_FONT_FILE}@/fonts/ipag.ttf"
  "SHELL:--exclude-file *.stamp" "SHELL:--exclude-file *.mapc-stamp")
set_target_properties(engine PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${WEB_OUTPUT_DIR}"
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${WEB_OUTPUT_DIR}/index.html COPYONLY)
