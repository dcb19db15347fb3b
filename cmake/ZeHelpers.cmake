# Shared helpers for the build.

# Files that go into the resource collection: alias (path under ":/") and the
# file that provides it. Generators append to this list.
set_property(GLOBAL PROPERTY ZE_RESOURCE_ALIASES "")
set_property(GLOBAL PROPERTY ZE_RESOURCE_FILES "")
set_property(GLOBAL PROPERTY ZE_RESOURCE_DEPENDS "")

function(ze_add_resource alias file)
  set_property(GLOBAL APPEND PROPERTY ZE_RESOURCE_ALIASES "${alias}")
  set_property(GLOBAL APPEND PROPERTY ZE_RESOURCE_FILES "${file}")
  set_property(GLOBAL APPEND PROPERTY ZE_RESOURCE_DEPENDS "${file}")
endfunction()

# Links an executable against the program's code and its compiled-in resources.
function(ze_link_app target)
  target_link_libraries(${target} PRIVATE lumerin_app)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:orvana_res>)
endfunction()

# One QtTest executable per source file, run headless under CTest.
function(ze_add_qtest name)
  cmake_parse_arguments(T "NOAPP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  if(NOT T_NOAPP)
    ze_link_app(${name})
  endif()
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    ZE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZE_OUT_DIR="${ZE_OUT_DIR}"
    ZE_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests/bin")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=${ZE_ASAN_OPTIONS};UBSAN_OPTIONS=${ZE_UBSAN_OPTIONS};LSAN_OPTIONS=${ZE_LSAN_OPTIONS}"
    TIMEOUT 300)
endfunction()

set(ZE_ASAN_OPTIONS "halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0")
set(ZE_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/ubsan.supp")
set(ZE_LSAN_OPTIONS "suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0")

# Prefix for running the build's own tools. In the sanitizer build they carry
# the sanitizers too; leaks at their exit are Qt's platform teardown.
set(ZE_TOOL_ENV ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0)
