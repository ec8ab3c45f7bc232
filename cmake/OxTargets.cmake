# ox_library(NAME [SHARED|STATIC] SOURCES ... LIBS ...): a library of the system.
function(ox_library name)
  cmake_parse_arguments(A "SHARED;STATIC" "" "SOURCES;LIBS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  # One include root for every layer ("ui/Forms.h"); which folders a layer may include
  # is checked on every include line by tests/LayersTest.cpp.
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ox_warnings)
endfunction()

# ox_inproc_component(NAME PROGID FACTORY SOURCES ... LIBS ...): an automation class in
# the module NAME.so, loaded by its Windows name "NAME.dll" from beside the platform
# library. Its registry entry is written as bin/NAME.reg for scripts/register-server.sh.
function(ox_inproc_component name progid factory)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ox_warnings)
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic)
  file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.reg
    "REGEDIT4\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\${progid}\\InprocServer32]\r\n"
    "@=\"${name}.dll\"\r\n"
    "\"Factory\"=\"${factory}\"\r\n")
endfunction()

# ox_test(NAME SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(ox_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ox_testsupport GTest::gtest GTest::gmock GTest::gtest_main ox_warnings)
  # A plug-in loaded by a test offers its windowing backend; the tests stay headless
  # even on a desktop, and those of the backend install it themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       ENVIRONMENT OX_BACKEND=none)
endfunction()

# ox_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target.
function(ox_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_LIBS} ox_warnings)
endfunction()

# ox_form_resources(TARGET FILE...): embeds the form resources FILE (<Unit>.dfm beside
# the form's unit) into TARGET. Each becomes the constant ox::form_resources::<Unit>, a
# std::string_view in a source generated at build time and rebuilt when the file changes;
# the form's class information names it. Nothing is looked up at run time.
set(OX_EMBED_FORM_RESOURCE ${CMAKE_CURRENT_LIST_DIR}/EmbedFormResource.cmake)
function(ox_form_resources target)
  foreach(file ${ARGN})
    get_filename_component(unit ${file} NAME_WE)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/form_resources/${unit}.dfm.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DUNIT=${unit}
              -P ${OX_EMBED_FORM_RESOURCE}
      DEPENDS ${input} ${OX_EMBED_FORM_RESOURCE}
      COMMENT "Embedding form resource ${file}"
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
endfunction()
