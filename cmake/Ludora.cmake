# Helpers that turn a folder into a target. Nothing in here names a file.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(CBOR REQUIRED IMPORTED_TARGET libcbor)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(DRAW REQUIRED IMPORTED_TARGET cairo pangocairo fontconfig libpng libjpeg)

find_program(LUDORA_CCACHE ccache)
if(LUDORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${LUDORA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${LUDORA_CCACHE})
endif()
find_program(LUDORA_MOLD mold)
if(LUDORA_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# g++ 12 reports false "restrict" overlaps inside std::string at -O3.
set(LUDORA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-restrict)
if(LUDORA_WERROR)
    list(APPEND LUDORA_WARNINGS -Werror)
endif()

# The library's resource folder in the source tree; an installed library looks
# next to itself instead (see SysBundle).
set(LUDORA_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/resources)

function(ludora_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/ludora/${name}/*.cpp)
    if(NOT sources)
        add_library(ludora-${name} INTERFACE)
        target_include_directories(ludora-${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(ludora-${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(ludora-${name} STATIC ${sources})
    target_include_directories(ludora-${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(ludora-${name} PRIVATE ${LUDORA_WARNINGS})
    target_compile_definitions(ludora-${name} PRIVATE
        LUDORA_BUILD_RESOURCE_DIR="${LUDORA_RESOURCE_DIR}"
        LUDORA_BUILD_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_link_libraries(ludora-${name} PUBLIC ${ARG_DEPS})
endfunction()

function(ludora_program name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${LUDORA_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# One test program per folder of tests/, labelled with the folder's name.
function(ludora_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    find_package(GTest REQUIRED)
    include(GoogleTest)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    file(GLOB_RECURSE support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
    list(APPEND sources ${support})
    add_executable(test-${name} ${sources})
    target_compile_options(test-${name} PRIVATE ${LUDORA_WARNINGS})
    target_include_directories(test-${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(test-${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
    target_compile_definitions(test-${name} PRIVATE
        LUDORA_BUILD_BINARY_DIR="${PROJECT_BINARY_DIR}"
        LUDORA_BUILD_RESOURCE_DIR="${LUDORA_RESOURCE_DIR}")
    gtest_discover_tests(test-${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${name} TIMEOUT 120)
endfunction()

# Each file of bench/ is one benchmark program.
function(ludora_benchmarks)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    find_package(benchmark REQUIRED)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
    foreach(source ${sources})
        get_filename_component(stem ${source} NAME_WE)
        add_executable(bench-${stem} ${source})
        target_include_directories(bench-${stem} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(bench-${stem} PRIVATE ${ARG_DEPS} benchmark::benchmark)
        set_target_properties(bench-${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    endforeach()
endfunction()

# Each file of fuzz/ is one libFuzzer program over the library; its seeds are in
# fuzz/corpus/<name>/. Needs clang.
function(ludora_fuzzers)
    cmake_parse_arguments(ARG "" "" "DEPS;INSTRUMENT" ${ARGN})
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (set CMAKE_CXX_COMPILER=clang++).")
    endif()
    # The libraries under test are instrumented too, so that the fuzzer sees their branches.
    foreach(target ${ARG_INSTRUMENT})
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
        target_link_options(${target} INTERFACE -fsanitize=address)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
    # `cmake --build <dir> --target fuzzers` builds them alone.
    add_custom_target(fuzzers)
    foreach(source ${sources})
        get_filename_component(stem ${source} NAME_WE)
        add_executable(fuzz-${stem} ${source})
        target_compile_options(fuzz-${stem} PRIVATE ${LUDORA_WARNINGS} -fsanitize=fuzzer,address)
        target_link_options(fuzz-${stem} PRIVATE -fsanitize=fuzzer,address)
        target_include_directories(fuzz-${stem} PRIVATE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(fuzz-${stem} PRIVATE ${ARG_DEPS})
        set_target_properties(fuzz-${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
        add_dependencies(fuzzers fuzz-${stem})
    endforeach()
endfunction()

# Each file of examples/ is one example program.
function(ludora_examples)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.cpp)
    foreach(source ${sources})
        get_filename_component(stem ${source} NAME_WE)
        string(REPLACE "_" "-" name ${stem})
        add_executable(${name} ${source})
        target_compile_options(${name} PRIVATE ${LUDORA_WARNINGS})
        target_link_libraries(${name} PRIVATE ${ARG_DEPS})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/examples)
    endforeach()
endfunction()
