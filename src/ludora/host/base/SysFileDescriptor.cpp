/*
 * Repeats the write system call until no bytes are left; empty input succeeds without a call.
 */
#include "ludora/host/base/SysFileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace ludora {

bool SysWriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // After 4 of 10 bytes, the next pass offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace ludora
