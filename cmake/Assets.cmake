# The app's resource "assets": the asset library, strings, art, pictures from the icon sets,
# fonts, narration and sound effects, built from assets/ and compiled into one Qt resource.
#
#   daytiles_add_assets(<target> [ASSETS_DIR <dir>])
#
# makes <target> an OBJECT library; linking it into an executable registers the resource
# before main() runs (no Q_INIT_RESOURCE needed). Resource paths:
#   :/assets/library/<group>.json  :/assets/strings/<group>.tsv  :/art/<path under assets/art>
#   :/icons/<set>/<name>.svg (each icon the library names)   :/licenses/<set or font>.txt
#   :/fonts/Andika-Bold.ttf  :/fonts/NotoNaskhArabic-Bold.ttf  :/sounds/<Asset>.wav
#
# The sound tables are read when CMake configures (one build step per WAV, so a changed row
# remakes one sound and the steps run in parallel); the icons are extracted at build time.
# The resource is compiled with rcc --binary and embedded with .incbin: a resource of a few
# hundred WAVs as a C array takes half a minute to compile, the embedded file no time at all.

set(_DAYTILES_ASSETS_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")

function(daytiles_add_assets target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ASSETS_DIR" "")
  get_filename_component(root "${_DAYTILES_ASSETS_ROOT}" ABSOLUTE)
  set(assets "${root}/assets")
  if(arg_ASSETS_DIR)
    get_filename_component(assets "${arg_ASSETS_DIR}" ABSOLUTE)
  endif()
  set(tools "${root}/tools/assets")
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(MAKE_DIRECTORY "${gen}")

  find_program(DAYTILES_NODE node REQUIRED)
  find_program(DAYTILES_BASH bash REQUIRED)
  find_program(DAYTILES_SOX sox REQUIRED)
  find_program(DAYTILES_ESPEAK espeak-ng REQUIRED)
  if(NOT TARGET Qt6::rcc)
    find_package(Qt6 REQUIRED COMPONENTS Core)
  endif()

  # Fonts come from the Debian packages fonts-sil-andika, fonts-noto-core and fonts-dejavu-core
  # (fontconfig falls back on DejaVu Sans for what Noto Naskh Arabic lacks, such as the ellipsis).
  find_file(DAYTILES_FONT_ANDIKA Andika-Bold.ttf PATHS /usr/share/fonts/truetype/andika NO_DEFAULT_PATH)
  find_file(DAYTILES_FONT_NASKH NotoNaskhArabic-Bold.ttf PATHS /usr/share/fonts/truetype/noto NO_DEFAULT_PATH)
  find_file(DAYTILES_FONT_DEJAVU DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
  foreach(font DAYTILES_FONT_ANDIKA DAYTILES_FONT_NASKH DAYTILES_FONT_DEJAVU)
    if(NOT ${font})
      message(FATAL_ERROR "${font} not found: run scripts/install-deps (fonts-sil-andika, fonts-noto-core, fonts-dejavu-core)")
    endif()
  endforeach()

  # --- sounds: one build step per row of the two tables
  execute_process(
    COMMAND "${DAYTILES_NODE}" "${tools}/tables.mjs" --assets "${assets}" --out "${gen}"
    RESULT_VARIABLE status ERROR_VARIABLE problem)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Sound tables: ${problem}")
  endif()
  include("${gen}/sounds.cmake")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${assets}/narration.tsv" "${assets}/effects.tsv" "${tools}/tables.mjs" "${tools}/common.mjs")

  # A recording under assets/narration/ replaces the sound of the same name.
  file(GLOB recordings CONFIGURE_DEPENDS "${assets}/narration/*.wav")
  set(sounds)
  set(manifest)
  foreach(kind narration effect)
    if(kind STREQUAL "narration")
      set(names ${DAYTILES_NARRATION_SOUNDS})
      set(make speak)
    else()
      set(names ${DAYTILES_EFFECT_SOUNDS})
      set(make effect)
    endif()
    foreach(name IN LISTS names)
      set(out "${gen}/sounds/${name}.wav")
      set(recording "${assets}/narration/${name}.wav")
      if(recording IN_LIST recordings)
        list(REMOVE_ITEM recordings "${recording}")
        set(mode ${kind}-recording)
        set(input "${recording}")
      else()
        set(mode ${make})
        set(input "${gen}/rows/${name}.txt")
      endif()
      add_custom_command(OUTPUT "${out}"
        COMMAND "${DAYTILES_BASH}" "${tools}/sound.sh" ${mode} "${input}" "${out}"
        DEPENDS "${input}" "${tools}/sound.sh"
        COMMENT "Sound ${name}"
        VERBATIM)
      list(APPEND sounds "${out}")
      string(APPEND manifest "sounds/${name}.wav\t${out}\n")
    endforeach()
  endforeach()
  foreach(recording IN LISTS recordings)
    message(WARNING "${recording} has no row in narration.tsv or effects.tsv and is left out")
  endforeach()

  # --- fixed files: library, strings, art, fonts
  # The library and the strings are split by page group, so that each group is its own file.
  file(GLOB library_files CONFIGURE_DEPENDS "${assets}/library/*.json")
  file(GLOB string_files CONFIGURE_DEPENDS "${assets}/strings/*.tsv")
  list(SORT library_files)
  list(SORT string_files)
  set(static ${library_files} ${string_files} "${DAYTILES_FONT_ANDIKA}" "${DAYTILES_FONT_NASKH}" "${DAYTILES_FONT_DEJAVU}")
  foreach(file IN LISTS library_files)
    get_filename_component(leaf "${file}" NAME)
    string(APPEND manifest "assets/library/${leaf}\t${file}\n")
  endforeach()
  string(JOIN "," library_list ${library_files})
  foreach(file IN LISTS string_files)
    get_filename_component(leaf "${file}" NAME)
    string(APPEND manifest "assets/strings/${leaf}\t${file}\n")
  endforeach()
  string(APPEND manifest
    "fonts/Andika-Bold.ttf\t${DAYTILES_FONT_ANDIKA}\n"
    "fonts/NotoNaskhArabic-Bold.ttf\t${DAYTILES_FONT_NASKH}\n"
    "fonts/DejaVuSans-Bold.ttf\t${DAYTILES_FONT_DEJAVU}\n")
  foreach(font_licence "Andika|fonts-sil-andika" "NotoNaskhArabic|fonts-noto-core" "DejaVuSans|fonts-dejavu-core")
    string(REPLACE "|" ";" font_licence "${font_licence}")
    list(GET font_licence 0 font)
    list(GET font_licence 1 package)
    if(EXISTS "/usr/share/doc/${package}/copyright")
      list(APPEND static "/usr/share/doc/${package}/copyright")
      string(APPEND manifest "licenses/${font}.txt\t/usr/share/doc/${package}/copyright\n")
    endif()
  endforeach()
  file(GLOB_RECURSE art CONFIGURE_DEPENDS RELATIVE "${assets}/art" "${assets}/art/*")
  list(SORT art)
  foreach(file IN LISTS art)
    if(NOT file MATCHES "(^|/)\\.")
      list(APPEND static "${assets}/art/${file}")
      string(APPEND manifest "art/${file}\t${assets}/art/${file}\n")
    endif()
  endforeach()
  file(WRITE "${gen}/static.tsv.new" "${manifest}")
  file(COPY_FILE "${gen}/static.tsv.new" "${gen}/static.tsv" ONLY_IF_DIFFERENT)

  # --- pictures from the icon sets, their licences and the resource list
  set(icon_sets)
  foreach(set fluent-emoji-flat noto circle-flags)
    foreach(file icons.json info.json package.json)
      if(EXISTS "${root}/node_modules/@iconify-json/${set}/${file}")
        list(APPEND icon_sets "${root}/node_modules/@iconify-json/${set}/${file}")
      endif()
    endforeach()
  endforeach()
  add_custom_command(OUTPUT "${gen}/assets.qrc"
    COMMAND "${DAYTILES_NODE}" "${tools}/bundle.mjs" --library "${library_list}"
      --manifest "${gen}/static.tsv" --modules "${root}/node_modules" --out "${gen}"
    DEPENDS ${library_files} "${gen}/static.tsv" "${root}/package-lock.json" ${icon_sets}
      "${tools}/bundle.mjs" "${tools}/common.mjs"
    COMMENT "Pictures, licences and the resource list"
    VERBATIM)

  # --- the compiled resource, embedded into one object file
  add_custom_command(OUTPUT "${gen}/assets.rcc"
    COMMAND Qt6::rcc --binary --name assets --output "${gen}/assets.rcc" "${gen}/assets.qrc"
    DEPENDS "${gen}/assets.qrc" ${static} ${sounds} Qt6::rcc
    COMMENT "Resource assets"
    VERBATIM)
  string(REPLACE "\\" "\\\\\\\\" rcc_path "${gen}/assets.rcc")
  string(REPLACE "\"" "\\\\\\\"" rcc_path "${rcc_path}")
  # The embedded bytes sit in a file of their own, free of Qt headers, so that a changed resource
  # recompiles in milliseconds; tools/assets/register.cpp registers them at start-up.
  file(WRITE "${gen}/assets_resource.cpp.new" [=[
// Generated by cmake/Assets.cmake: the compiled resource, embedded as read-only data.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl daytiles_assets_rcc\n"
    ".hidden daytiles_assets_rcc\n"
    "daytiles_assets_rcc:\n"
    ".incbin \"@RCC_PATH@\"\n"
    ".popsection\n");
]=])
  file(READ "${gen}/assets_resource.cpp.new" stub)
  string(REPLACE "@RCC_PATH@" "${rcc_path}" stub "${stub}")
  file(WRITE "${gen}/assets_resource.cpp.new" "${stub}")
  file(COPY_FILE "${gen}/assets_resource.cpp.new" "${gen}/assets_resource.cpp" ONLY_IF_DIFFERENT)
  set_source_files_properties("${gen}/assets_resource.cpp" PROPERTIES OBJECT_DEPENDS "${gen}/assets.rcc")

  add_library(${target} OBJECT "${gen}/assets_resource.cpp" "${tools}/register.cpp" "${gen}/assets.rcc")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(${target} PUBLIC Qt6::Core)

  if(DAYTILES_TESTS OR BUILD_TESTING)
    add_test(NAME AssetScripts COMMAND "${DAYTILES_NODE}" --test "${tools}/assets.test.mjs")
  endif()
endfunction()
