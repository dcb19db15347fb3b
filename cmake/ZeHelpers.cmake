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

# One layer of the program, called from app/<name>/CMakeLists.txt after its
# add_library(ze_<name> STATIC): every source under the folder goes into it,
# and it links only the layers named in DEPS. Its folders are its public include
# path, so a layer sees the headers of what it links and no more.
function(ze_layer name)
  cmake_parse_arguments(L "" "" "DEPS;LIBS;INCLUDES;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM srcs ${dir}/${x})
  endforeach()
  target_sources(ze_${name} PRIVATE ${srcs})
  set_target_properties(ze_${name} PROPERTIES AUTOMOC ON)
  set(incs "")
  foreach(f ${srcs})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND incs ${d})
  endforeach()
  list(REMOVE_DUPLICATES incs)
  target_include_directories(ze_${name} PUBLIC ${incs} ${L_INCLUDES})
  foreach(d ${L_DEPS})
    if(NOT TARGET ze_${d})
      message(FATAL_ERROR "layer ${name}: layer ${d} must be defined before it")
    endif()
    target_link_libraries(ze_${name} PUBLIC ze_${d})
  endforeach()
  target_link_libraries(ze_${name} PUBLIC ${L_LIBS})
endfunction()

# Links an executable against one layer (and so everything below it) and the
# program's compiled-in resources.
function(ze_link_layer target layer)
  if(NOT TARGET ze_${layer})
    message(FATAL_ERROR "${target}: there is no layer app/${layer}")
  endif()
  target_link_libraries(${target} PRIVATE ze_${layer})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:orvana_res>)
endfunction()

# The whole program (tools and benchmarks that drive the real main window).
function(ze_link_app target)
  ze_link_layer(${target} shell)
endfunction()

# One QtTest executable per source file, run headless under CTest. LAYER is
# the app/ layer under test (default: the first word of the test's name, its
# tests/ folder); the test links that layer and what lies below, nothing above.
# Each test gets a home folder of its own, so no test writes pictures or
# settings into the real one.
function(ze_add_qtest name)
  cmake_parse_arguments(T "NOAPP" "LAYER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  if(NOT T_NOAPP)
    if(NOT T_LAYER)
      string(REGEX REPLACE "_.*" "" T_LAYER ${name})
    endif()
    ze_link_layer(${name} ${T_LAYER})
  endif()
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    ZE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZE_OUT_DIR="${ZE_OUT_DIR}"
    ZE_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests/bin")
  set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
  file(MAKE_DIRECTORY ${home})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;ASAN_OPTIONS=${ZE_ASAN_OPTIONS};UBSAN_OPTIONS=${ZE_UBSAN_OPTIONS};LSAN_OPTIONS=${ZE_LSAN_OPTIONS}"
    TIMEOUT 300)
endfunction()

# intercept_tls_get_addr=0: GCC 12's runtime can take a dynamic TLS block (a
# plugin's, e.g. the JPEG reader's) for one with a glibc 2.19 header and read a
# bogus range from it, and the leak check at exit then dies in its tracer
# ("Tracer caught signal 11") without any leak.
set(ZE_ASAN_OPTIONS "halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0")
set(ZE_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/ubsan.supp")
set(ZE_LSAN_OPTIONS "suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0")

# Prefix for running the build's own tools. In the sanitizer build they carry
# the sanitizers too; leaks at their exit are Qt's platform teardown, and
# ThreadSanitizer's reports there come from inside Qt's own thread pool.
set(ZE_TOOL_ENV ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    TSAN_OPTIONS=report_bugs=0)
