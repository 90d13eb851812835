# `milterra_backend_contract_check(backend)`: a program that takes every function of the backend
# contract (platform/contract/backend_contract.h) and links against this backend's library alone,
# built with the backend, so a backend that misses one fails the build. It stays in its build
# folder, out of the programs' own.
function(milterra_backend_contract_check backend)
  set(check ${backend}_contract_check)
  add_executable(${check} ${PROJECT_SOURCE_DIR}/platform/contract/contract_check.cpp)
  target_link_libraries(${check} PRIVATE ${backend})
  # The synthesizer's header, for the library's function types (native or the page's link).
  target_include_directories(${check} SYSTEM PRIVATE ${FLUIDSYNTH_INCLUDE_DIRS}
                             ${MILTERRA_PAGE_SYNTH_HEADERS})
  if(EMSCRIPTEN)
    target_link_options(${check} PRIVATE -sLLD_REPORT_UNDEFINED)  # names a missing function
  endif()
  set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
