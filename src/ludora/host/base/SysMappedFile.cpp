/*
 * Maps a regular, non-empty file read-only for the object's lifetime; when a step fails, the
 * members keep their null and zero defaults.
 */
#include "ludora/host/base/SysMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ludora {

SysMappedFile::SysMappedFile(const std::filesystem::path& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat facts {};
    // mmap refuses a length of zero, so an empty file stays unmapped.
    if (::fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size > 0) {
        auto length = static_cast<std::size_t>(facts.st_size);
        void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
        // MAP_FAILED is not null, so it must not reach _address, which the destructor tests
        // against null.
        if (address != MAP_FAILED) {
            _address = address;
            _length = length;
        }
    }
    // The mapping stays valid without the descriptor.
    ::close(descriptor);
}

SysMappedFile::~SysMappedFile() {
    if (_address)
        ::munmap(_address, _length);
}

} // namespace ludora
