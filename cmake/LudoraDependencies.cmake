# What the library's targets link. The build includes this file, and so does the
# installed package (with LUDORA_FINDING_PACKAGE set), so that a game that finds
# Ludora finds the same libraries. There a missing one makes Ludora not found,
# saying which, as find_dependency does.

include(CMakeFindDependencyMacro)

macro(ludora_find_package)
    if(LUDORA_FINDING_PACKAGE)
        find_dependency(${ARGN})
    else()
        find_package(${ARGN} REQUIRED)
    endif()
endmacro()

macro(ludora_find_modules prefix)
    if(LUDORA_FINDING_PACKAGE)
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
        if(NOT ${prefix}_FOUND)
            set(Ludora_NOT_FOUND_MESSAGE "Ludora needs the pkg-config modules ${ARGN}")
            set(Ludora_FOUND FALSE)
            return()
        endif()
    else()
        pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${ARGN})
    endif()
endmacro()

ludora_find_package(Threads)
ludora_find_package(PkgConfig)
ludora_find_package(ICU COMPONENTS uc i18n)
ludora_find_package(OpenSSL)
ludora_find_package(nlohmann_json)
ludora_find_modules(LUDORA_CBOR libcbor)
ludora_find_modules(LUDORA_PUGIXML pugixml)
ludora_find_modules(LUDORA_DRAW cairo pangocairo fontconfig libpng libjpeg)
ludora_find_modules(LUDORA_SOUND sdl2 opus sndfile)
ludora_find_modules(LUDORA_PEER libenet libsodium)
