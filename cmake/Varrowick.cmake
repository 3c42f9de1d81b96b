# Build helpers shared by every folder.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(VARROWICK_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VARROWICK_SANITIZER STREQUAL "thread")
  # Asio uses std::atomic_thread_fence, which ThreadSanitizer does not model; gcc warns about every use.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
elseif(NOT VARROWICK_SANITIZER STREQUAL "")
  message(FATAL_ERROR "VARROWICK_SANITIZER must be empty, 'address' or 'thread'")
endif()

# Warnings for the project's own code, including the code its tools generate. Outside libraries come in
# through imported targets, whose headers are system headers, so their warnings do not count.
function(varrowick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wold-style-cast)
  if(VARROWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The project's own libraries are shared libraries: every object of a library is loaded with it, so types
# and resources that register themselves from a static initialiser are never dropped (a static archive
# would drop objects that nothing references by name). For the same reason a library is linked even when
# nothing calls into it (--no-as-needed); the README lists the links that exist only for that.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-Wl,--no-as-needed)
# A library's calls to its own functions are bound when it is linked, not looked up by the dynamic linker
# on first use: that lookup was a quarter of the instructions of a process's first page build. Data keeps
# one address per process (types' statics and the registries they fill stay shared).
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")

# Test data the repository carries: barcode photographs and their table (tests/data/barcodes/README.md).
set(VARROWICK_TESTDATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")
if(NOT EXISTS "${VARROWICK_TESTDATA_DIR}/barcodes/expected.tsv")
  message(FATAL_ERROR "The barcode photographs are missing: ${VARROWICK_TESTDATA_DIR}/barcodes/expected.tsv "
                      "does not exist. They are part of the repository; restore them with 'git checkout -- tests/data'.")
endif()

# The name a folder's target must have: below platform/ the folder's path with / as _ (platform/ui is
# platform_ui), elsewhere the same after varrowick_ (core/data is varrowick_core_data); below tests/ the
# tested folder's path with / as _ followed by _tests (tests/core/data is core_data_tests).
function(varrowick_folder_target out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^tests/")
    string(REGEX REPLACE "^tests/" "" folder ${folder})
    string(REPLACE "/" "_" name "${folder}_tests")
  elseif(folder MATCHES "^platform/")
    string(REPLACE "/" "_" name "${folder}")
  else()
    string(REPLACE "/" "_" name "varrowick_${folder}")
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(varrowick_check_target_name name)
  varrowick_folder_target(expected)
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: the folder's target is named after it, ${expected}, not ${name}")
  endif()
endfunction()

# Every .cpp below this folder except those in child folders with a CMakeLists.txt of their own: those are
# libraries or test programs of their own, never compiled into this one as well.
function(varrowick_folder_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE child_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(child_list IN LISTS child_lists)
    get_filename_component(child ${child_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${child}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A library of the project, named after its folder. Sources are the folder's own .cpp files
# (varrowick_folder_sources) unless SOURCES are given; DEPS are linked publicly.
function(varrowick_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  varrowick_check_target_name(${name})
  if(NOT ARG_SOURCES)
    varrowick_folder_sources(ARG_SOURCES)
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  varrowick_warnings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# A GoogleTest executable whose tests CTest runs one by one, each stopped after TIMEOUT seconds (120 unless
# given), named after the folder it tests. Sources are the folder's own .cpp files unless SOURCES are given.
function(varrowick_add_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  varrowick_check_target_name(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_SOURCES)
    varrowick_folder_sources(ARG_SOURCES)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  varrowick_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VARROWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VARROWICK_TESTDATA_DIR="${VARROWICK_TESTDATA_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# A Google Benchmark executable.
function(varrowick_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  varrowick_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Adds every child folder that has a CMakeLists.txt, so a new layer or test folder needs no edit here.
function(varrowick_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Compiles files into a library that registers them, at start-up, as embedded resources of MODULE.
# A resource's name is PREFIX followed by its path below BASE_DIR (default: this folder).
function(varrowick_embed_resources target)
  cmake_parse_arguments(ARG "" "MODULE;BASE_DIR;PREFIX" "FILES" ${ARGN})
  if(NOT ARG_BASE_DIR)
    set(ARG_BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  set(pairs)
  set(paths)
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${ARG_BASE_DIR})
    file(RELATIVE_PATH rel ${ARG_BASE_DIR} ${abs})
    list(APPEND pairs "${ARG_PREFIX}${rel}=${abs}")
    list(APPEND paths ${abs})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND varrowick_embed ${out} ${ARG_MODULE} ${pairs}
    DEPENDS varrowick_embed ${paths}
    COMMENT "Embedding resources of ${ARG_MODULE} into ${target}"
    VERBATIM)
  add_library(${target} SHARED ${out})
  varrowick_warnings(${target})
  target_link_libraries(${target} PUBLIC platform_files)
endfunction()

# Precompiles Boost.Asio for a target whose .cpp files include it (Asio is slow to compile).
function(varrowick_asio_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/tasks/pch.h)
endfunction()

# Compiles a page's markup into TARGET with tools/markupc: the page class's BuildLayout,
# LoadLayoutAtRunTime and cell templates, and the module attribute that maps RESOURCE_PATH to CLASS.
# The markup itself becomes the embedded resource RESOURCE_PATH of MODULE, which the run-time loader
# reads. HEADER is the page class's header as the generated code includes it.
function(varrowick_compile_markup)
  cmake_parse_arguments(ARG "" "TARGET;CLASS;MODULE;RESOURCE_PATH;MARKUP;HEADER" "" ${ARGN})
  get_filename_component(markup ${ARG_MARKUP} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${ARG_TARGET}_${ARG_RESOURCE_PATH}" stem)
  set(code ${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp)
  set(embedded ${CMAKE_CURRENT_BINARY_DIR}/${stem}_embedded.cpp)
  add_custom_command(OUTPUT ${code}
    COMMAND markupc --class ${ARG_CLASS} --module ${ARG_MODULE} --resource-path ${ARG_RESOURCE_PATH}
            --header ${ARG_HEADER} --output ${code} ${markup}
    DEPENDS markupc ${markup}
    COMMENT "Compiling markup ${ARG_RESOURCE_PATH} of ${ARG_CLASS}"
    VERBATIM)
  add_custom_command(OUTPUT ${embedded}
    COMMAND varrowick_embed ${embedded} ${ARG_MODULE} ${ARG_RESOURCE_PATH}=${markup}
    DEPENDS varrowick_embed ${markup}
    COMMENT "Embedding markup ${ARG_RESOURCE_PATH} into ${ARG_MODULE}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${code} ${embedded})
  get_target_property(kind ${ARG_TARGET} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    target_link_libraries(${ARG_TARGET} PRIVATE platform_markup platform_files)
  else()
    target_link_libraries(${ARG_TARGET} PUBLIC platform_markup platform_files)
  endif()
endfunction()
