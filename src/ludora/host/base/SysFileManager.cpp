/*
 * Places the user's folders under one device folder and wraps file work that takes several system
 * calls or a fixed naming rule. The class holds no state of its own, so one shared instance is
 * enough. Failures come back as false, none or -1; the two methods that take an error pointer also
 * fill it with a POSIX error, and leave it alone on success. Attribute names get their "user."
 * prefix here, so callers pass them bare.
 */
#include "ludora/host/base/SysFileManager.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysFileDescriptor.h"
#include "ludora/host/base/SysString.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ludora {

namespace {

constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kKeptPrefix = 200;

std::string platformName(std::string_view name) {
    return "user." + std::string(name);
}

} // namespace

SysFileManager& SysFileManager::defaultManager() {
    // Never deleted, so the manager stays usable while other static objects are torn down at exit.
    static auto* manager = new SysFileManager();
    return *manager;
}

std::filesystem::path SysFileManager::homeFolder() const {
    return SysDeviceFolder();
}

std::optional<std::filesystem::path> SysFileManager::libraryFolder() const {
    return homeFolder() / "Library";
}

std::optional<std::filesystem::path> SysFileManager::cachesFolder() const {
    return homeFolder() / "Library" / "Caches";
}

bool SysFileManager::createDirectoryWithIntermediates(const std::filesystem::path& folder, Ref<SysError>* error) const {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (!code && std::filesystem::is_directory(folder, code))
        return true;
    if (error) {
        // A clear code here means that the call went through but the path is no folder, so ENOTDIR
        // stands for that case.
        int number = code ? code.value() : ENOTDIR;
        *error = SysError::make(
            SysPOSIXErrorDomain, number,
            SysDictionary{{SysLocalizedDescriptionKey, SysValue("The folder \"" + folder.string() +
                                                                "\" could not be made: " + std::strerror(number))}});
    }
    return false;
}

namespace {

Ref<SysError> posixError(int number, const std::string& what) {
    return SysError::make(SysPOSIXErrorDomain, number,
                          SysDictionary{{SysLocalizedDescriptionKey, SysValue(what + ": " + std::strerror(number))}});
}

} // namespace

bool SysFileManager::writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                         Ref<SysError>* error) const {
    // The side file must lie in the same folder as the target, because rename cannot cross file
    // systems. mkstemp overwrites the six X characters in place, so this string later holds the
    // real name for rename and unlink.
    std::string side = path.string() + ".XXXXXX";
    int descriptor = ::mkstemp(side.data());
    if (descriptor < 0) {
        if (error)
            *error = posixError(errno, "The file \"" + path.string() + "\" could not be written");
        return false;
    }
    bool written = SysWriteAll(descriptor, bytes);
    // Saved at once, since the fchmod and close below may overwrite errno.
    int number = written ? 0 : errno;
    // mkstemp makes the file readable by its owner only; a cached file is an ordinary one.
    (void)::fchmod(descriptor, 0644);
    // close can report a late write error; it counts only when no earlier failure is already held
    // in the number.
    if (::close(descriptor) != 0 && written) {
        written = false;
        number = errno;
    }
    if (written && ::rename(side.c_str(), path.c_str()) != 0) {
        written = false;
        number = errno;
    }
    if (!written) {
        ::unlink(side.c_str());
        if (error)
            *error = posixError(number ? number : EIO, "The file \"" + path.string() + "\" could not be written");
    }
    return written;
}

bool SysFileManager::removeItemAtPath(const std::filesystem::path& path) const {
    std::error_code code;
    return std::filesystem::remove(path, code) && !code;
}

std::string SysFileManager::fileNameWithinLimit(std::string_view name) {
    if (name.size() <= kNameLimit)
        return std::string(name);
    // The result stays within the limit: at most 200 bytes, 1 for the dash and 40 digits make 241.
    // If a three-byte character fills bytes 199 to 201, byte 200 is a continuation byte, so the
    // prefix shrinks to 199 bytes.
    std::size_t keep = kKeptPrefix;
    // Step back over continuation bytes so that the prefix ends on a whole character.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    auto digest = SysDigest::sha1(name.data(), name.size());
    std::vector<std::uint8_t> bytes = digest ? digest->bytes : std::vector<std::uint8_t>(20, 0);
    return std::string(name.substr(0, keep)) + '-' + SysHexString(bytes.data(), bytes.size(), true);
}

std::optional<std::uint32_t> SysFileManager::extendedAttributeSize(std::string_view name,
                                                                   const std::filesystem::path& path) const {
    // A null buffer with size 0 makes getxattr report the size without copying. An attribute that
    // exists but is empty gives 0, not none.
    ssize_t size = ::getxattr(path.c_str(), platformName(name).c_str(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(size);
}

std::int64_t SysFileManager::readExtendedAttribute(std::string_view name, const std::filesystem::path& path,
                                                   void* buffer, std::size_t count) const {
    // getxattr does not cut a value short: a buffer smaller than the value fails with -1, and a
    // count of 0 returns the size. Ask for the size first.
    return ::getxattr(path.c_str(), platformName(name).c_str(), buffer, count);
}

bool SysFileManager::writeExtendedAttribute(std::string_view name, const std::filesystem::path& path, const void* bytes,
                                            std::size_t count) const {
    return ::setxattr(path.c_str(), platformName(name).c_str(), bytes, count, 0) == 0;
}

bool SysFileManager::removeExtendedAttribute(std::string_view name, const std::filesystem::path& path) const {
    return ::removexattr(path.c_str(), platformName(name).c_str()) == 0;
}

} // namespace ludora
