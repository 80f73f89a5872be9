# qv_module(<name> [LIBS <targets>...] [TEST_LIBS <targets>...] [TESTING_LIBS <targets>...] [RECURSE])
#
# One folder is one module: every .cpp in it that does not end in _test.cpp goes
# into the library qv_<name>; every *_test.cpp goes into the test executable
# <name>_tests, whose tests carry the CTest label <name>, and links the module
# and TEST_LIBS; headers named *_test*.h go into the interface library
# qv_<name>_testing, which links only the module and TESTING_LIBS (what those
# headers include), so an area's test support sees what the area sees and
# test-only kits (qv_testkit, lower areas' *_testing); whole-client support
# lives beside the start-up. The include root is the
# top of the source tree ("platform/engine/log.h").
# The client's targets reuse one precompiled header (cmake/qv_pch.h, built by
# qv_pch in client/); a flag mismatch only makes the compiler read the header
# as text.
function(qv_use_pch target)
  if(QV_PCH AND CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/(client|app|testkit)(/|$)")
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
endfunction()

# A sub-folder with a CMakeLists.txt of its own is a module of its own, even
# under a RECURSE one.
function(qv_drop_submodules var)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(kept ${${var}})
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    list(FILTER kept EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

function(qv_module name)
  cmake_parse_arguments(QV "RECURSE" "" "LIBS;TEST_LIBS;TESTING_LIBS" ${ARGN})
  if(QV_RECURSE)
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    qv_drop_submodules(all_sources)
  else()
    file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(QV_RECURSE)
    set_property(GLOBAL APPEND PROPERTY QV_MODULE_DIRS "qv_${name}|${CMAKE_CURRENT_SOURCE_DIR}|1")
  else()
    set_property(GLOBAL APPEND PROPERTY QV_MODULE_DIRS "qv_${name}|${CMAKE_CURRENT_SOURCE_DIR}|0")
  endif()
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "_test\\.cpp$")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")

  if(lib_sources)
    add_library(qv_${name} STATIC ${lib_sources})
    qv_use_pch(qv_${name})
    # Functions marked hot start on a cache line: the hot block follows the
    # cold code, whose size any change moves, and their loops' alignment, on
    # which their speed hangs, then stays as it is.
    foreach(src ${lib_sources})
      file(STRINGS ${src} hot REGEX "gnu::hot" LIMIT_COUNT 1)
      if(hot)
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -falign-functions=64)
      endif()
    endforeach()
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

  # Headers the tests share (*_test*.h) form qv_<name>_testing, which other
  # areas' tests link to use them.
  if(QV_RECURSE)
    file(GLOB_RECURSE test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test*.h)
    qv_drop_submodules(test_headers)
  else()
    file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test*.h)
  endif()
  if(QV_BUILD_TESTS AND test_headers)
    add_library(qv_${name}_testing INTERFACE ${test_headers})
    target_link_libraries(qv_${name}_testing INTERFACE qv_${name} ${QV_TESTING_LIBS} GTest::gmock)
    set_target_properties(qv_${name}_testing PROPERTIES QV_TEST_ONLY ON)
  endif()

  if(QV_BUILD_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    qv_use_pch(${name}_tests)
    if(test_headers)
      target_link_libraries(${name}_tests PRIVATE qv_${name}_testing)
    endif()
    target_link_libraries(${name}_tests PRIVATE qv_${name} ${QV_TEST_LIBS} GTest::gmock_main)
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
