# Helpers that keep each folder's CMakeLists short: a library is the folder's
# sources, found by glob so that adding a file needs no build edit.

# sdk_library(NAME DIR [DEPS target...] [PKG pkgconfig-module...])
function(sdk_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# sdk_tests(DIR LIBS target...): one test program per *Test.cpp file in DIR.
# The file name picks the ctest label: *IntegrationTest.cpp -> integration,
# *UiTest.cpp -> ui, *WebTest.cpp -> web (which may open the web engine), any other *Test.cpp ->
# unit.
function(sdk_tests)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*Test.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${ARG_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(source ${test_sources})
    get_filename_component(stem ${source} NAME_WE)
    set(target ${prefix}_${stem})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} sdk_test_support GTest::gtest GTest::gmock)
    if(stem MATCHES "IntegrationTest$")
      set(label integration)
    elseif(stem MATCHES "UiTest$")
      set(label ui)
    elseif(stem MATCHES "WebTest$")
      set(label web)
      # Web tests open the web engine's module from the built bundle. They export their own
      # symbols, as the game does, so the module shares their main loop.
      set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
      add_dependencies(${target} WebEngine)
      target_link_libraries(${target} PRIVATE web_engine_sanitizer_preload)
    else()
      set(label unit)
    endif()
    gtest_discover_tests(${target}
      TEST_PREFIX "${prefix}."
      PROPERTIES LABELS ${label}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
