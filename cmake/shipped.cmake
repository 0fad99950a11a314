# The installation folder's shipped material, built from data/: one archive per library in
# libraries/, the reference data in data/data.zip and the report layouts in data/rpts.zip.
# First run unpacks them into the user's data folder.

set(shipped_source ${PROJECT_SOURCE_DIR}/data)
set(shipped_outputs)

# Packs `entries` (relative to `folder`) into `archive` and adds it to the shipped material.
function(tavrin_pack archive folder comment)
  set(entries ${ARGN})
  list(TRANSFORM entries PREPEND ${folder}/ OUTPUT_VARIABLE sources)
  get_filename_component(archive_folder ${archive} DIRECTORY)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${archive_folder}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip -- ${entries}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${sources}
    COMMENT "${comment}"
    VERBATIM)
  set(shipped_outputs ${shipped_outputs} ${archive} PARENT_SCOPE)
endfunction()

# Library archives hold "<library>/<file>" so that they unpack into the libraries folder.
file(GLOB shipped_libraries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${shipped_source}/libraries/*)
foreach(library_folder IN LISTS shipped_libraries)
  if(NOT IS_DIRECTORY ${library_folder})
    continue()
  endif()
  get_filename_component(library ${library_folder} NAME)
  if(library STREQUAL "Standard")
    continue()
  endif()
  file(GLOB library_files LIST_DIRECTORIES false RELATIVE ${shipped_source}/libraries CONFIGURE_DEPENDS
    ${library_folder}/*)
  tavrin_pack(${TAVRIN_SHARE_DIR}/libraries/${library}.zip ${shipped_source}/libraries
    "Packing the library ${library}" ${library_files})
endforeach()

# The Standard library: its files in data/ and the Mitchells the engine generates into a copy of
# them. The generator checks every movement it makes, so a movement that does not analyse clean
# fails the build.
set(standard_stage ${CMAKE_BINARY_DIR}/standard)
file(GLOB standard_files CONFIGURE_DEPENDS ${shipped_source}/libraries/Standard/*)
file(GLOB template_files CONFIGURE_DEPENDS ${shipped_source}/templates/*.txt)
add_custom_command(OUTPUT ${TAVRIN_SHARE_DIR}/libraries/Standard.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${standard_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${standard_stage}/libraries ${standard_stage}/data
    ${TAVRIN_SHARE_DIR}/libraries
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${shipped_source}/libraries/Standard ${standard_stage}/libraries/Standard
  COMMAND ${CMAKE_COMMAND} -E copy ${shipped_source}/movement.nms ${shipped_source}/movement.ref
    ${standard_stage}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${shipped_source}/templates ${standard_stage}/data
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=${standard_stage}/config
    $<TARGET_FILE:tavrin> generate standard --data ${standard_stage} --library Standard --from 3 --to 20
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TAVRIN_SHARE_DIR}/libraries/Standard.zip
  COMMAND ${CMAKE_COMMAND} -E chdir ${standard_stage}/libraries
    ${CMAKE_COMMAND} -E tar cf ${TAVRIN_SHARE_DIR}/libraries/Standard.zip --format=zip -- Standard
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS tavrin ${standard_files} ${template_files} ${shipped_source}/movement.nms
  COMMENT "Generating and checking the Standard library"
  VERBATIM)
list(APPEND shipped_outputs ${TAVRIN_SHARE_DIR}/libraries/Standard.zip)

# Reference data: every plain file of data/ and the description templates; unpacked flat.
file(GLOB data_files LIST_DIRECTORIES false RELATIVE ${shipped_source} CONFIGURE_DEPENDS
  ${shipped_source}/* ${shipped_source}/templates/*.txt)
list(FILTER data_files EXCLUDE REGEX "(^|/)\\.")
tavrin_pack(${TAVRIN_SHARE_DIR}/data/data.zip ${shipped_source} "Packing the reference data" ${data_files})

file(GLOB report_files LIST_DIRECTORIES false RELATIVE ${shipped_source}/reports CONFIGURE_DEPENDS
  ${shipped_source}/reports/*)
list(FILTER report_files EXCLUDE REGEX "^\\.")
tavrin_pack(${TAVRIN_SHARE_DIR}/data/rpts.zip ${shipped_source}/reports "Packing the report layouts" ${report_files})

# The source-code packages of Help, Get source code: our examples of calling the tools library,
# unpacked without their folders.
tavrin_pack(${TAVRIN_SHARE_DIR}/data/TavrinDelphi.zip ${PROJECT_SOURCE_DIR} "Packing the C example"
  examples/c/pick_movement.c examples/c/README.txt src/tools/tavrintools.h)
tavrin_pack(${TAVRIN_SHARE_DIR}/data/TavrinVB.zip ${PROJECT_SOURCE_DIR} "Packing the Python example"
  examples/python/pick_movement.py examples/python/README.txt)

# The help pages, shown from the help folder of the installation.
file(GLOB help_files LIST_DIRECTORIES false RELATIVE ${shipped_source}/help CONFIGURE_DEPENDS ${shipped_source}/help/*)
foreach(help_file IN LISTS help_files)
  add_custom_command(OUTPUT ${TAVRIN_SHARE_DIR}/help/${help_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${shipped_source}/help/${help_file} ${TAVRIN_SHARE_DIR}/help/${help_file}
    DEPENDS ${shipped_source}/help/${help_file}
    VERBATIM)
  list(APPEND shipped_outputs ${TAVRIN_SHARE_DIR}/help/${help_file})
endforeach()

add_custom_target(tavrin_share ALL DEPENDS ${shipped_outputs})

# Whatever finds the installation next to itself needs it built first.
foreach(target IN ITEMS Vazorarer test_app test_app_ui)
  if(TARGET ${target})
    add_dependencies(${target} tavrin_share)
  endif()
endforeach()
