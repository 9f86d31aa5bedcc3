#pragma once

#include "ludora/host/base/SysCoding.h"
#include "ludora/host/base/SysError.h"

#include <filesystem>
#include <optional>

namespace ludora {

/// Limits that every reader of outside bytes keeps.
struct SysReadLimits {
    std::size_t maxBytes = 64u << 20;
    std::size_t maxDepth = 64;
    std::size_t maxItems = 1u << 20;
};

/// Structured values in their two wire forms. A structured value is a
/// dictionary, array, text, data, date, integer, real or boolean, nested.
/// The binary form is CBOR; the XML form is the library's own (docs/).
class SysPropertyList {
public:
    enum class Format { Binary, XML };

    /// Nothing when the value holds what the form cannot carry (null, errors, objects).
    static std::optional<SysData> dataFromValue(const SysValue& value, Format format);
    /// Nothing, and an error when asked, for bytes that are not such a value.
    static std::optional<SysValue> valueFromData(const SysData& data, Format format, Ref<SysError>* error = nullptr,
                                                 const SysReadLimits& limits = {});
};

/// Keyed archives: an object graph of values and SysCoding objects, as bytes.
class SysKeyedArchiver {
public:
    /// The archive of `root`; nothing when it holds an object that cannot be archived.
    static std::optional<SysData> archivedData(const SysValue& root);
};

class SysKeyedUnarchiver {
public:
    /// Reads an archive, making only the classes that `allowed` lists (besides
    /// the value kinds and errors). Nothing, and an error when asked, for bytes
    /// that are no such archive.
    static std::optional<SysValue> unarchive(const SysData& data, const SysClassRegistry& allowed,
                                             Ref<SysError>* error = nullptr, const SysReadLimits& limits = {});
};

/// JSON, for the files that people edit: information dictionaries, strings
/// tables, preferences and device facts.
class SysJSON {
public:
    static std::optional<SysValue> parse(std::string_view text, Ref<SysError>* error = nullptr,
                                         const SysReadLimits& limits = {});
    static std::optional<SysValue> readFile(const std::filesystem::path& path, Ref<SysError>* error = nullptr,
                                            const SysReadLimits& limits = {});
    /// Pretty-printed; nothing for values that JSON cannot hold (data, dates, errors, objects).
    static std::optional<std::string> write(const SysValue& value);
    /// Writes atomically: a reader sees the old file or the new one, never a part.
    static bool writeFile(const std::filesystem::path& path, const SysValue& value, Ref<SysError>* error = nullptr);
};

/// The domain of the errors above.
inline constexpr const char* SysPropertyListErrorDomain = "SysPropertyListErrorDomain";
// Their codes.
/// The bytes or text are not in the form asked for (truncated, malformed, wrong kinds).
inline constexpr std::int64_t SysPropertyListErrorCorrupt = 1;
/// The input is larger, deeper or holds more items than the reader's limits.
inline constexpr std::int64_t SysPropertyListErrorLimitExceeded = 2;
/// An archive names a class that the reader does not allow.
inline constexpr std::int64_t SysPropertyListErrorClassNotAllowed = 3;
/// A file could not be read; the underlying error tells why.
inline constexpr std::int64_t SysPropertyListErrorFileRead = 4;
/// A file could not be written; the underlying error tells why.
inline constexpr std::int64_t SysPropertyListErrorFileWrite = 5;

/// An error of SysPropertyListErrorDomain with `message` as its localised description.
Ref<SysError> SysPropertyListError(std::int64_t code, std::string message, Ref<SysError> underlying = nullptr);

} // namespace ludora
