# scenario_lean_program(TARGET): links a program for a quick start on Linux:
# the C++ runtime and libgcc linked in, unused sections dropped, relative
# relocations packed where the linker can. Left as it is for the sanitizers
# and coverage (their runtimes need the shared C++ runtime) and on Windows.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" SCENARIO_LINKER_PACKS_RELOCS)

function(scenario_lean_program target)
  if(WIN32 OR SCENARIO_SANITIZE OR SCENARIO_COVERAGE
     OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
    -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
  if(SCENARIO_LINKER_PACKS_RELOCS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()
