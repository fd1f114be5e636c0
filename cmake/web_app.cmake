# The browser's worbel-colors: worbel-colors.js + .wasm, and the assets packed into worbel-colors.data.
# scripts/web writes the page (index.html) beside them.
file(WRITE "${PROJECT_BINARY_DIR}/library_funcs.json" [=[["$autoResumeAudioContext", "$dynCall"]]=])
# Every text the game shows is a translation, so the subset holds every glyph those languages need.
set(cjk_font /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
set(cjk_subset "${PROJECT_BINARY_DIR}/cjk-subset.ttf")
set(translations "${PROJECT_SOURCE_DIR}/assets/resources/Translations/TranslationsAsset.json")
# Debian's own python: the fontTools package is installed for it.
set(WORBEL_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "a python with fontTools")
add_custom_command(OUTPUT "${cjk_subset}"
  COMMAND "${WORBEL_FONT_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/web/subset_font.py" "${translations}" "${cjk_font}"
          "${cjk_subset}"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/web/subset_font.py" "${translations}"
  COMMENT "Cutting the CJK font down to the translations' characters")
add_custom_target(worbel_cjk_subset DEPENDS "${cjk_subset}")

add_executable(worbel-colors ${PROJECT_SOURCE_DIR}/app/web_main.cpp ${PROJECT_SOURCE_DIR}/app/web_probe.cpp
               ${PROJECT_SOURCE_DIR}/app/scene_probe.cpp)
add_dependencies(worbel-colors worbel_cjk_subset)
# The autoplay, stepped by the page's loop.
target_sources(worbel-colors PRIVATE ${PROJECT_SOURCE_DIR}/app/web_autoplay.cpp ${PROJECT_SOURCE_DIR}/app/autoplay.cpp
               ${PROJECT_SOURCE_DIR}/app/milestones.cpp ${PROJECT_SOURCE_DIR}/app/app_options.cpp)
set_target_properties(worbel-colors PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
target_link_libraries(worbel-colors PRIVATE worbel_game)
# Static libraries drop the objects nothing names; the classes' registrations live in exactly those.
target_link_options(worbel-colors PRIVATE
  "-Wl,--whole-archive" $<TARGET_FILE:worbel_engine> $<TARGET_FILE:worbel_toolkit> $<TARGET_FILE:worbel_game>
  "-Wl,--no-whole-archive"
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -fexceptions
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
  "-sEXPORTED_FUNCTIONS=['_main','_worbel_scene','_worbel_aim','_worbel_start','_worbel_frames','_worbel_fetch','_worbel_fetch_result']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
  # Without these the first click throws inside SDL's audio resume and every later tap is lost.
  # (from a file: the "$" of these names does not survive make and the shell)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/library_funcs.json"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  # The fonts at the paths the engine and the translations open on the desktop. The CJK font (4 MB)
  # goes in cut down to the characters of its languages' translations.
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${cjk_subset}@${cjk_font}")
set_property(TARGET worbel-colors APPEND PROPERTY LINK_DEPENDS "${PROJECT_BINARY_DIR}/library_funcs.json"
                                                                "${cjk_subset}")
