#pragma once

#include "ludora/host/base/SysError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// The user's folders and the files in them. Every user folder lies in the
/// device folder: the home folder is the device folder itself, the library
/// folder its "Library" and the caches folder "Library/Caches".
class SysFileManager {
public:
    static SysFileManager& defaultManager();

    std::filesystem::path homeFolder() const;
    /// None when the host names no such folder.
    std::optional<std::filesystem::path> cachesFolder() const;
    std::optional<std::filesystem::path> libraryFolder() const;

    /// Makes `folder` and any missing parents; an existing folder is no failure.
    bool createDirectoryWithIntermediates(const std::filesystem::path& folder, Ref<SysError>* error = nullptr) const;

    /// A file name for `name` that stays within the file system's limit of 255
    /// bytes: the name itself when it fits, else its first 200 bytes (never
    /// cutting a UTF-8 character), "-" and the 40 hexadecimal digits of the SHA-1
    /// of the whole name. Equal names give equal file names in every process.
    static std::string fileNameWithinLimit(std::string_view name);

    /// Writes `bytes` to a side file of a name of its own beside `path`, then puts it in place of
    /// `path` in one step: a reader sees the old file or the new one, and two writers at once
    /// never share a side file.
    bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             Ref<SysError>* error = nullptr) const;
    /// Removes a file or an empty folder; false when there was none or it could not go.
    bool removeItemAtPath(const std::filesystem::path& path) const;

    // Extended attributes, named without the platform's namespace: the host adds
    // the user namespace. On a file system without attributes every read fails
    // and every write does nothing.

    /// The attribute's size in bytes; none when the file has no such attribute.
    std::optional<std::uint32_t> extendedAttributeSize(std::string_view name, const std::filesystem::path& path) const;
    /// Reads up to `count` bytes; the number read, or -1.
    std::int64_t readExtendedAttribute(std::string_view name, const std::filesystem::path& path, void* buffer,
                                       std::size_t count) const;
    bool writeExtendedAttribute(std::string_view name, const std::filesystem::path& path, const void* bytes,
                                std::size_t count) const;
    bool removeExtendedAttribute(std::string_view name, const std::filesystem::path& path) const;
};

} // namespace ludora
