# What the library's targets link. The build includes this file, and so does the
# installed package, so that a game that finds Ludora finds the same libraries.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(LUDORA_CBOR REQUIRED IMPORTED_TARGET libcbor)
pkg_check_modules(LUDORA_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LUDORA_DRAW REQUIRED IMPORTED_TARGET cairo pangocairo fontconfig libpng libjpeg)
pkg_check_modules(LUDORA_SOUND REQUIRED IMPORTED_TARGET sdl2 opus sndfile)
pkg_check_modules(LUDORA_PEER REQUIRED IMPORTED_TARGET libenet libsodium)
