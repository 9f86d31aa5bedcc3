# Installs the public headers; run by `cmake --install`, with LUDORA_SOURCE_DIR naming
# the sources and LUDORA_INCLUDE_DESTINATION the folder under the prefix. They are the
# headers reached from the roots below by following the library's own includes, so a
# header that only the library's sources use stays out.

cmake_policy(VERSION 3.25)
set(src ${LUDORA_SOURCE_DIR}/src)
set(roots ludora/Ludora.h ludora/host/sdl/SysSDLAdapter.h)
file(GLOB_RECURSE examples ${LUDORA_SOURCE_DIR}/examples/*.cpp ${LUDORA_SOURCE_DIR}/examples/*.h)

set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](ludora/[^>\"]+)[>\"]")
function(ludora_included_headers file out)
    file(STRINGS ${file} lines REGEX "${include_pattern}")
    set(found)
    foreach(line ${lines})
        string(REGEX REPLACE "${include_pattern}.*" "\\1" header "${line}")
        list(APPEND found ${header})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

foreach(example ${examples})
    ludora_included_headers(${example} found)
    list(APPEND roots ${found})
endforeach()

set(pending ${roots})
set(public)
while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST public)
        continue()
    endif()
    if(NOT EXISTS ${src}/${header})
        message(FATAL_ERROR "A public header includes ${header}, which is not in the sources.")
    endif()
    list(APPEND public ${header})
    ludora_included_headers(${src}/${header} found)
    list(APPEND pending ${found})
endwhile()

list(SORT public)
foreach(header ${public})
    get_filename_component(folder ${header} DIRECTORY)
    file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/${LUDORA_INCLUDE_DESTINATION}/${folder}
         TYPE FILE FILES ${src}/${header})
endforeach()
