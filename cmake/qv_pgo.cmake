# Profile-guided builds (GCC): QV_PGO=generate builds an instrumented tree
# whose runs write their counts to QV_PGO_DIR; QV_PGO=use builds the optimised
# tree from those counts. scripts/pgo_build.sh runs both stages and the
# training in between. gcc names each profile after its object's full path,
# so both stages must build in the same folder (the script reconfigures one).
set(QV_PGO "" CACHE STRING "Profile feedback: empty (off), generate or use")
set_property(CACHE QV_PGO PROPERTY STRINGS "" generate use)
set(QV_PGO_DIR "${CMAKE_BINARY_DIR}/pgo-profiles" CACHE PATH "Where the instrumented runs write their profiles")

if(QV_PGO STREQUAL "")
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "QV_PGO needs GCC (the compiler is ${CMAKE_CXX_COMPILER_ID})")
endif()
if(QV_SANITIZE OR QV_TSAN)
  message(FATAL_ERROR "QV_PGO is for optimised builds, not together with a sanitizer")
endif()

# One thread runs the battles: counters need no atomic updates. The dev
# servers' threads race on theirs, so the optimised build smooths the counts
# that do not add up instead of refusing them.
if(QV_PGO STREQUAL "generate")
  add_compile_options(-fprofile-generate=${QV_PGO_DIR} -fprofile-update=single)
  add_link_options(-fprofile-generate=${QV_PGO_DIR})
elseif(QV_PGO STREQUAL "use")
  file(GLOB_RECURSE qv_pgo_profiles "${QV_PGO_DIR}/*.gcda")
  if(NOT qv_pgo_profiles)
    message(FATAL_ERROR "QV_PGO=use: no profiles in ${QV_PGO_DIR}; scripts/pgo_build.sh makes them")
  endif()
  string(REPLACE "/" "#" qv_pgo_prefix "${CMAKE_BINARY_DIR}/")
  string(FIND "${qv_pgo_profiles}" "${qv_pgo_prefix}" qv_pgo_here)
  if(qv_pgo_here EQUAL -1)
    message(FATAL_ERROR "QV_PGO=use: the profiles in ${QV_PGO_DIR} come from a build in another folder; "
                        "build both stages in ${CMAKE_BINARY_DIR}")
  endif()
  # The script stamps the profiles with the state of the code they were
  # trained on; a tree that moved on since builds anyway but says so once
  # here, and gcc drops the counts of each changed function without a
  # warning for each.
  set(qv_pgo_stamp "${QV_PGO_DIR}/trained-on")
  if(EXISTS "${qv_pgo_stamp}")
    file(READ "${qv_pgo_stamp}" qv_pgo_trained)
    execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pgo_build.sh" --fingerprint
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE qv_pgo_now OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE qv_pgo_rc)
    string(STRIP "${qv_pgo_trained}" qv_pgo_trained)
    if(NOT qv_pgo_rc EQUAL 0 OR NOT qv_pgo_now STREQUAL qv_pgo_trained)
      message(WARNING "QV_PGO=use: the profiles in ${QV_PGO_DIR} were trained on another state of the tree "
                      "(${qv_pgo_trained}, now ${qv_pgo_now}); functions changed since build without "
                      "profile feedback. Run scripts/pgo_build.sh again for the full gain.")
    endif()
  endif()
  # Code the training never reached stays optimised for speed, not for size.
  add_compile_options(-fprofile-use=${QV_PGO_DIR} -fprofile-partial-training -fprofile-correction
                      -Wno-coverage-mismatch -Wno-missing-profile)
  add_link_options(-fprofile-use=${QV_PGO_DIR})
else()
  message(FATAL_ERROR "QV_PGO must be empty, generate or use (not '${QV_PGO}')")
endif()
