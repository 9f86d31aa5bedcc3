# Helpers that turn a folder into a target. Nothing in here names a file.

include(${CMAKE_CURRENT_LIST_DIR}/LudoraDependencies.cmake)
pkg_check_modules(LUDORA_SERVICE REQUIRED IMPORTED_TARGET sqlite3 libsodium libcurl)
find_package(Boost 1.74 REQUIRED)
find_package(CLI11 REQUIRED)

find_program(LUDORA_CCACHE ccache)
if(LUDORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${LUDORA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${LUDORA_CCACHE})
endif()
find_program(LUDORA_MOLD mold)
if(LUDORA_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

set(LUDORA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false "restrict" overlaps inside std::string at -O3.
    list(APPEND LUDORA_WARNINGS -Wno-restrict)
    # ...and values "maybe used uninitialized" inside a moved std::optional of a map, once optimised.
    list(APPEND LUDORA_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)
endif()
if(LUDORA_WERROR)
    list(APPEND LUDORA_WARNINGS -Werror)
endif()

# The library's bundle as the build assembles it beside the art program; an
# installed library looks in its prefix instead (see LDInstalledPrefix).
set(LUDORA_BUNDLE_DIR ${PROJECT_BINARY_DIR}/bundle)
set(LUDORA_RESOURCE_DIR ${LUDORA_BUNDLE_DIR})

# Where the library and programs look for the bundle and the programs when nothing
# else names them: in the installed prefix, then (with LUDORA_BUILD_TREE_LOOKUP) in
# this build tree. A package that is installed elsewhere is built without the
# second, so that nothing in it names the machine it was built on.
if(NOT LUDORA_BUILD_TREE_LOOKUP)
    # Source file names (in log call sites and debug information) are kept relative to the sources.
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()
function(ludora_build_tree_lookup target)
    if(LUDORA_BUILD_TREE_LOOKUP)
        target_compile_definitions(${target} PRIVATE
            LUDORA_BUILD_RESOURCE_DIR="${LUDORA_RESOURCE_DIR}"
            LUDORA_BUILD_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
endfunction()

function(ludora_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/ludora/${name}/*.cpp)
    if(NOT sources)
        add_library(ludora-${name} INTERFACE)
        target_include_directories(ludora-${name} INTERFACE
            $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
        target_link_libraries(ludora-${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(ludora-${name} STATIC ${sources})
    target_include_directories(ludora-${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_compile_options(ludora-${name} PRIVATE ${LUDORA_WARNINGS})
    ludora_build_tree_lookup(ludora-${name})
    target_link_libraries(ludora-${name} PUBLIC ${ARG_DEPS})
endfunction()

# A program of src/<name>. Everything but its main.cpp is also the library
# <name>-parts, so that a test program can link the program's own pieces.
function(ludora_program name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(main ${PROJECT_SOURCE_DIR}/src/${name}/main.cpp)
    list(REMOVE_ITEM sources ${main})
    if(sources)
        add_library(${name}-parts STATIC ${sources})
        target_compile_options(${name}-parts PRIVATE ${LUDORA_WARNINGS})
        target_include_directories(${name}-parts PUBLIC ${PROJECT_SOURCE_DIR}/src)
        ludora_build_tree_lookup(${name}-parts)
        target_compile_definitions(${name}-parts PRIVATE LUDORA_VERSION="${PROJECT_VERSION}")
        target_link_libraries(${name}-parts PUBLIC ${ARG_DEPS})
    else()
        add_library(${name}-parts INTERFACE)
        target_link_libraries(${name}-parts INTERFACE ${ARG_DEPS})
    endif()
    add_executable(${name} ${main})
    target_compile_options(${name} PRIVATE ${LUDORA_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${name}-parts)
    target_compile_definitions(${name} PRIVATE LUDORA_VERSION="${PROJECT_VERSION}")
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
    # The scripted web engine is a library of its own, so that it is built once for every program.
    list(FILTER support EXCLUDE REGEX "/tests/support/web/")
    list(APPEND sources ${support})
    if(NOT TARGET ludora-test-web)
        file(GLOB web_support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/web/*.cpp)
        add_library(ludora-test-web STATIC ${web_support})
        target_compile_options(ludora-test-web PRIVATE ${LUDORA_WARNINGS})
        target_include_directories(ludora-test-web PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(ludora-test-web PUBLIC ludora-host)
    endif()
    add_executable(test-${name} ${sources})
    target_compile_options(test-${name} PRIVATE ${LUDORA_WARNINGS})
    target_include_directories(test-${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(test-${name} PRIVATE ${ARG_DEPS} ludora-test-web GTest::gtest GTest::gmock)
    target_compile_definitions(test-${name} PRIVATE
        LUDORA_BUILD_BINARY_DIR="${PROJECT_BINARY_DIR}"
        LUDORA_BUILD_RESOURCE_DIR="${LUDORA_RESOURCE_DIR}")
    add_dependencies(test-${name} ludora-bundle)
    # The timeout only catches a test that hangs: the longest scenes of real processes take over a minute
    # under the sanitizers on a loaded machine.
    gtest_discover_tests(test-${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${name} TIMEOUT 300)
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
        target_compile_definitions(bench-${stem} PRIVATE LUDORA_BUILD_BINARY_DIR="${PROJECT_BINARY_DIR}")
        set_target_properties(bench-${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
        # The screens draw from the library's bundle.
        add_dependencies(bench-${stem} ludora-bundle)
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

# Each file of examples/ is one example program. They share one game bundle: the
# files of examples/bundle/ land beside them, where the main bundle is looked for.
function(ludora_examples)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB bundle CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/bundle/*)
    foreach(file ${bundle})
        get_filename_component(name ${file} NAME)
        configure_file(${file} ${PROJECT_BINARY_DIR}/examples/${name} COPYONLY)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.cpp)
    foreach(source ${sources})
        get_filename_component(stem ${source} NAME_WE)
        string(REPLACE "_" "-" name ${stem})
        add_executable(${name} ${source})
        target_compile_options(${name} PRIVATE ${LUDORA_WARNINGS})
        target_link_libraries(${name} PRIVATE ${ARG_DEPS})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/examples)
    endforeach()
    # A folder of examples/ with sources of its own (not the bundle) is one program of them all.
    file(GLOB folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/examples/*)
    foreach(folder ${folders})
        file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        if(IS_DIRECTORY ${folder} AND folder_sources)
            get_filename_component(name ${folder} NAME)
            add_executable(${name} ${folder_sources})
            target_compile_options(${name} PRIVATE ${LUDORA_WARNINGS})
            target_link_libraries(${name} PRIVATE ${ARG_DEPS})
            # A program with a bundle of its own lives in a folder of its own, its bundle beside it.
            set(output ${PROJECT_BINARY_DIR}/examples)
            if(IS_DIRECTORY ${folder}/bundle)
                set(output ${PROJECT_BINARY_DIR}/examples/${name})
                file(GLOB own_bundle CONFIGURE_DEPENDS ${folder}/bundle/*)
                foreach(file ${own_bundle})
                    get_filename_component(file_name ${file} NAME)
                    configure_file(${file} ${output}/${file_name} COPYONLY)
                endforeach()
            endif()
            set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output})
            # Its screens draw with the library's pictures, which the bundle target assembles.
            add_dependencies(${name} ludora-bundle)
        endif()
    endforeach()
endfunction()
