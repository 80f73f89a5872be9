# qv_module(<name> [LIBS <targets>...] [TEST_LIBS <targets>...] [RECURSE])
#
# One folder is one module: every .cpp in it that does not end in _test.cpp goes
# into the library qv_<name>; every *_test.cpp goes into the test executable
# <name>_tests, whose tests carry the CTest label <name>. The include root is the
# top of the source tree ("platform/engine/log.h").
function(qv_module name)
  cmake_parse_arguments(QV "RECURSE" "" "LIBS;TEST_LIBS" ${ARGN})
  if(QV_RECURSE)
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "_test\\.cpp$")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")

  if(lib_sources)
    add_library(qv_${name} STATIC ${lib_sources})
    target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  else()
    add_library(qv_${name} INTERFACE)
    target_include_directories(qv_${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  endif()
  if(QV_LIBS)
    if(lib_sources)
      target_link_libraries(qv_${name} PUBLIC ${QV_LIBS})
    else()
      target_link_libraries(qv_${name} INTERFACE ${QV_LIBS})
    endif()
  endif()

  if(QV_BUILD_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE qv_${name} ${QV_TEST_LIBS} GTest::gmock_main)
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
