#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysDeviceFacts.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace ludora {

namespace {

bool isCanonicalUUID(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A version-4 identifier from the kernel's random source.
std::string randomUUID(int* errorNumber) {
    std::array<std::uint8_t, 16> bytes;
    if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        *errorNumber = errno ? errno : EIO;
        return {};
    }
    return SysUUIDStringFromRandomBytes(bytes);
}

std::string readIdentifier(const std::filesystem::path& path, int* errorNumber) {
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file) {
        *errorNumber = errno;
        return {};
    }
    char text[64] = {};
    std::size_t count = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    std::string identifier(text, count);
    while (!identifier.empty() && std::isspace(static_cast<unsigned char>(identifier.back())))
        identifier.pop_back();
    if (!isCanonicalUUID(identifier)) {
        *errorNumber = EINVAL;
        return {};
    }
    return upper(identifier);
}

// Writes a new identifier beside the file and links it into place, so that of
// two processes asking at once one wins and both read the winner's.
void makeIdentifier(const std::filesystem::path& path, int* errorNumber) {
    std::string identifier = randomUUID(errorNumber);
    if (identifier.empty())
        return;
    std::string temporary = path.string() + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *errorNumber = errno;
        return;
    }
    identifier += '\n';
    bool written = ::write(fd, identifier.data(), identifier.size()) == static_cast<ssize_t>(identifier.size());
    written = ::close(fd) == 0 && written;
    if (!written)
        *errorNumber = errno ? errno : EIO;
    else if (::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)
        *errorNumber = errno;
    ::unlink(temporary.c_str());
}

} // namespace

std::string SysDeviceUUID(int* errorNumber) {
    int ignored = 0;
    if (!errorNumber)
        errorNumber = &ignored;
    *errorNumber = 0;
    auto path = SysDeviceFolder() / "device-id";
    if (::access(path.c_str(), F_OK) != 0) {
        makeIdentifier(path, errorNumber);
        if (*errorNumber)
            return {};
    }
    return readIdentifier(path, errorNumber);
}

} // namespace ludora
