# The engine's tests built for wasm and run by node (scripts/web --node-tests): the same sources and test
# main as the desktop's engine_tests and engine_gl_tests, against the engine as the browser links it
# (no threads, no curl, 32-bit size_t). Built only when asked for (target engine_node_tests).
#
# Whole files that cannot run under node, with why:
set(_node_excluded
    # An HTTP server of the test's own (cpp-httplib) on a thread, and real sockets: node has neither for
    # wasm; the browser's requests go through fetch and are tested in the browser (tools/web/test.mjs).
    net/web_request_test.cpp
    # A GL context (Display::Open on an offscreen window): node has no WebGL.
    render/camera_test.cpp
    render/colouring_test.cpp
    render/mesh_test.cpp
    render/photo_test.cpp
    render/shader_test.cpp
    render/scene_warmup_test.cpp
    render/texture_preload_test.cpp
    ui/ui_draw_test.cpp
    # The desktop's pictures folder; the browser build offers files as downloads instead
    # (file_offer_web.cpp, tested in the browser).
    platform/file_offer_test.cpp)
# Single tests in files that otherwise run (a gtest filter, see scripts/web), with why:
set(_node_filter
    # A second process (fork) and a thread holding the store's lock.
    StoredSettings.TwoCopiesOnOneStoreWaitForEachOtherAndLoseNothing
    # Run glslangValidator as a subprocess (std::system).
    ShaderDialects.*
    # A FIFO and a reader on a second thread (std::async).
    DataFile.RefusesAFifoWithoutWaitingForAWriter
    # SDL's dummy sound device plays on a thread of its own.
    AudioDevice.DummyDriverPlays
    # Expects the desktop's operating system ("Linux ..."); the C library here answers "Emscripten 1.0".
    Application.FrameRateAndDeviceText)

worbel_sources(_node_src ${CMAKE_CURRENT_LIST_DIR}/engine/*.cpp)
foreach(_x ${_node_excluded})
  list(REMOVE_ITEM _node_src ${CMAKE_CURRENT_LIST_DIR}/engine/${_x})
endforeach()
add_executable(engine_node_tests EXCLUDE_FROM_ALL ${_node_src} ${CMAKE_CURRENT_LIST_DIR}/support/test_main.cpp)
set_target_properties(engine_node_tests PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
target_include_directories(engine_node_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_node_tests PRIVATE worbel_engine GTest::gtest GTest::gmock SQLite::SQLite3)
# NODERAWFS: the test main's throw-away folder (mkdtemp under /tmp) and the assets are the host's real
# files, as on the desktop, so two runs at once each get a folder of their own and a failed run's folder
# is kept for inspection. The exit code is the tests' result. The engine's GL calls are linked (WebGL2) but
# never made here. SAFE_HEAP stops a test at an unaligned or wild load or store (undefined in C++, and
# forgiven by wasm, so nothing else would show it), ASSERTIONS at a misuse of the runtime; together they
# cost about a second.
target_link_options(engine_node_tests PRIVATE
  "-Wl,--whole-archive" $<TARGET_FILE:worbel_engine> "-Wl,--no-whole-archive"
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFETCH=1 -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sSAFE_HEAP=1 -sASSERTIONS=1 -fexceptions
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/support/node_pre.js")
set_property(TARGET engine_node_tests APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/support/node_pre.js")
string(REPLACE ";" ":" _node_filter "${_node_filter}")
file(WRITE "${PROJECT_BINARY_DIR}/engine_node_tests.filter" "-${_node_filter}\n")
