// Reads outside bytes as the library's packed art file: the index is read, and every picture it names is
// decoded. A damaged file may serve fewer pictures but never makes the reader look outside the file.
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDImageAtlas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace ludora;

namespace {

std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char name[] = "/tmp/ludora-fuzz-atlas-XXXXXX";
    if (!::mkdtemp(name))
        std::abort();
    std::atexit([] { std::filesystem::remove_all(name); });
    folder() = name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::filesystem::path file =
        folder() / LDImageAtlas::fileNameForName("Fuzz", SysScreen::mainScreenScale(), SysScreen::isPad());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    auto atlas = make<LDImageAtlas>("Fuzz", SysBundle::bundleWithPath(folder()));
    for (const auto& [name, entry] : atlas->imageLookup()) {
        if (entry.offset + entry.length > size || entry.scale <= 0)
            std::abort();
        (void)atlas->imageNamed(name);
    }
    return 0;
}
