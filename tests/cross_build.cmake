# The simulation built other ways, each in a folder of its own, to check that a replay recorded by
# one build verifies on the others: the project's Release build for the processor's baseline (the
# recorder), and clang++ for x86-64-v3 (another compiler, fused multiply-add available). Each
# builds only the harness and runs on this build's program folder.
include(ExternalProject)

set(SKORVANE_VARIANT_SIMS "")
function(skorvane_sim_variant name cc cxx flags)
  set(dir ${CMAKE_BINARY_DIR}/variants/${name})
  ExternalProject_Add(sim_${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSKORVANE_SIM_ONLY=ON -DCMAKE_C_COMPILER=${cc}
               -DCMAKE_CXX_COMPILER=${cxx} -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_C_FLAGS=${flags}
    INSTALL_COMMAND ""
    # The sources are ours: every build of the tests brings the variant up to date.
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL ON)
  add_dependencies(skorvane_tests sim_${name})
  set(SKORVANE_VARIANT_SIMS "${SKORVANE_VARIANT_SIMS};${name}=${dir}/game/skorvane-sim" PARENT_SCOPE)
endfunction()

# The baseline is also the build players run: the network match flies it in real time, which the
# sanitized harness is too slow for on a busy machine.
skorvane_sim_variant(baseline ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  find_program(SKORVANE_CLANGXX NAMES clang++-14 clang++)
  find_program(SKORVANE_CLANG NAMES clang-14 clang)
  if(SKORVANE_CLANGXX AND SKORVANE_CLANG)
    skorvane_sim_variant(clang_v3 ${SKORVANE_CLANG} ${SKORVANE_CLANGXX} "-march=x86-64-v3")
  endif()
endif()
list(REMOVE_ITEM SKORVANE_VARIANT_SIMS "")
string(REPLACE ";" "," SKORVANE_VARIANT_SIMS "${SKORVANE_VARIANT_SIMS}")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/net/session_sim_test.cpp PROPERTIES COMPILE_DEFINITIONS
  "SKORVANE_RELEASE_SIM=\"${CMAKE_BINARY_DIR}/variants/baseline/game/skorvane-sim\"")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/replay/cross_build_test.cpp PROPERTIES COMPILE_DEFINITIONS
  "SKORVANE_VARIANT_SIMS=\"${SKORVANE_VARIANT_SIMS}\"")
