# Sources live beside their tests: x.h, x.cpp, x_test.cpp. Each layer's
# library takes every .cpp under its folder except the *_test.cpp files,
# which go to that layer's test program, and those under runner/, which
# are separate executables.
function(q24_collect_sources out_sources out_tests root)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
  set(sources "")
  set(tests "")
  foreach(f IN LISTS all)
    if(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    elseif(f MATCHES "/runner/")
      # Helper executables of a layer are targets of their own.
    elseif(f MATCHES "/testing/")
      # Test support code (scripted ports, fixtures) is linked into tests only.
      list(APPEND tests ${f})
    else()
      list(APPEND sources ${f})
    endif()
  endforeach()
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

function(q24_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
    -Wno-missing-field-initializers)
endfunction()
