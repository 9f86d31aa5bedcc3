# The installed prefix:
#   lib/                     the library's static targets, and lib/pkgconfig/ludora.pc
#   lib/cmake/Ludora/        the CMake package: find_package(Ludora) gives Ludora::Ludora
#   include/ludora/          the headers a game includes, and those they include
#   share/ludora/            the library's bundle
#   bin/                     arenactl and arenet
#   libexec/ludora/          arenad, which the library starts
# Nothing installed names the build tree: the package finds itself relative to its own
# files, and the library and programs find the bundle and arenad relative to the prefix.

include(CMakePackageConfigHelpers)

set(LUDORA_LIBRARIES ludora-screens ludora-tables ludora-controls ludora-multiplayer ludora-players
                     ludora-look ludora-core ludora-peer ludora-host)
set(LUDORA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ludora)

install(TARGETS ludora ${LUDORA_LIBRARIES} EXPORT LudoraTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT LudoraTargets NAMESPACE Ludora:: DESTINATION ${LUDORA_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/LudoraConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/LudoraConfig.cmake
    INSTALL_DESTINATION ${LUDORA_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/LudoraConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/LudoraConfig.cmake
              ${PROJECT_BINARY_DIR}/package/LudoraConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/LudoraDependencies.cmake
        DESTINATION ${LUDORA_PACKAGE_DIR})

# pkg-config: the same libraries, in link order, and the modules they use.
set(LUDORA_PC_LIBS "")
foreach(library ${LUDORA_LIBRARIES})
    string(APPEND LUDORA_PC_LIBS " -l${library}")
endforeach()
# The prefix as seen from the file's own folder, so that the prefix may move.
file(RELATIVE_PATH LUDORA_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" LUDORA_PC_PREFIX "${LUDORA_PC_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ludora.pc.in ${PROJECT_BINARY_DIR}/package/ludora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ludora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The public headers: the one a game includes, the SDL adapter, what the examples
# include, and everything those include in turn. The rest stays inside the library.
install(CODE "set(LUDORA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
              set(LUDORA_INCLUDE_DESTINATION \"${CMAKE_INSTALL_INCLUDEDIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/LudoraInstallHeaders.cmake)

install(DIRECTORY ${LUDORA_BUNDLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ludora)
foreach(program arenactl arenet)
    if(TARGET ${program})
        install(TARGETS ${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
if(TARGET arenad)
    install(TARGETS arenad DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ludora)
endif()
