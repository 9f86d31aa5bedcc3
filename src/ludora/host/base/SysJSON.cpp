/*
 * Moves values between memory, JSON text and files. Reading loads the file within a byte limit and
 * passes the text to the reader, while writing converts the whole value first and touches the disk
 * only once the text exists. A written file is built under a temporary name, flushed, then renamed
 * over the target, so a failure before the rename leaves the old file as it was. Failures return
 * none or false and fill the error only when the caller passed a pointer.
 */
#include "ludora/host/base/SysPropertyList.h"

#include "ludora/host/base/SysFileDescriptor.h"
#include "ludora/host/base/SysJSONReader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace ludora {

namespace {

Ref<SysError> posixError(int number) {
    return SysError::make(SysPOSIXErrorDomain, number,
                          SysDictionary{{SysLocalizedDescriptionKey, SysValue(std::strerror(number))}});
}

// Wraps two levels: the outer error carries the property list code and a readable text with the
// file name alone, the inner one the plain errno.
Ref<SysError> fileError(std::int64_t code, const std::string& what, const std::filesystem::path& path, int number) {
    return SysPropertyListError(code, what + " " + path.filename().string() + ": " + std::strerror(number),
                                posixError(number));
}

// Converts recursively, and one value that JSON cannot hold makes the whole conversion fail: an
// array of ten numbers and one date gives none, not a shorter array.
std::optional<nlohmann::json> toJSON(const SysValue& value) {
    switch (value.kind()) {
    case SysValue::Kind::Null:
        return nlohmann::json(nullptr);
    case SysValue::Kind::Bool:
        return nlohmann::json(*value.strictBool());
    case SysValue::Kind::Int:
        return nlohmann::json(value.int64Value());
    case SysValue::Kind::UInt:
        return nlohmann::json(value.uint64Value());
    case SysValue::Kind::Real:
        // JSON has no spelling for these; writing them as null would lose them.
        if (!std::isfinite(value.doubleValue()))
            return std::nullopt;
        return nlohmann::json(value.doubleValue());
    case SysValue::Kind::String:
        return nlohmann::json(*value.string());
    case SysValue::Kind::Array: {
        auto out = nlohmann::json::array();
        for (const SysValue& item : *value.array()) {
            auto converted = toJSON(item);
            if (!converted)
                return std::nullopt;
            out.push_back(std::move(*converted));
        }
        return out;
    }
    case SysValue::Kind::Dictionary: {
        auto out = nlohmann::json::object();
        for (const auto& [key, item] : *value.dictionary()) {
            auto converted = toJSON(item);
            if (!converted)
                return std::nullopt;
            // nlohmann::json keeps object keys sorted, so the order of the keys in the file does
            // not depend on the order of this loop.
            out[key] = std::move(*converted);
        }
        return out;
    }
    // These kinds have no JSON form and fall through to the failure below.
    case SysValue::Kind::Data:
    case SysValue::Kind::Date:
    case SysValue::Kind::Error:
    case SysValue::Kind::Object:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<SysValue> SysJSON::parse(std::string_view text, Ref<SysError>* error, const SysReadLimits& limits) {
    return SysJSONReader::parse(text, error, limits);
}

std::optional<SysValue> SysJSON::readFile(const std::filesystem::path& path, Ref<SysError>* error,
                                          const SysReadLimits& limits) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = fileError(SysPropertyListErrorFileRead, "Cannot open", path, errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    // Holds the errno of a failed read, because the close after the loop may change errno.
    int failure = 0;
    for (;;) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failure = errno;
        // Ends the loop both at the end of the file, where the count is 0, and after a failure;
        // the saved number tells them apart.
        if (count <= 0)
            break;
        // The text can pass the limit by at most one buffer, 65536 bytes, before the loop stops.
        // It is not trimmed, so the parser gets the overlong text along with the same limits.
        text.append(buffer, static_cast<std::size_t>(count));
        // Stop reading as soon as the file is over the limit, whatever its claimed size.
        if (text.size() > limits.maxBytes)
            break;
    }
    ::close(descriptor);
    if (failure) {
        if (error)
            *error = fileError(SysPropertyListErrorFileRead, "Cannot read", path, failure);
        return std::nullopt;
    }
    return parse(text, error, limits);
}

std::optional<std::string> SysJSON::write(const SysValue& value) {
    auto json = toJSON(value);
    if (!json)
        return std::nullopt;
    // dump throws on invalid UTF-8 in strict mode; the catch turns that into none, so callers see
    // a single kind of failure.
    try {
        // Strict: a text that is not UTF-8 cannot be written, rather than be changed.
        return json->dump(4, ' ', false, nlohmann::json::error_handler_t::strict) + "\n";
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool SysJSON::writeFile(const std::filesystem::path& path, const SysValue& value, Ref<SysError>* error) {
    auto text = write(value);
    if (!text) {
        if (error)
            *error = SysPropertyListError(SysPropertyListErrorFileWrite, "The value cannot be written as JSON.");
        return false;
    }
    // A bare file name has an empty parent path, which could not be opened as a folder later on;
    // "." names the same place.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // It must sit in the target's folder, since rename works only within one file system.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = fileError(SysPropertyListErrorFileWrite, "Cannot create a file beside", path, errno);
        return false;
    }
    // A replaced file keeps its permissions; a new one stays private to its owner.
    struct stat existing {};
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    if (::stat(path.c_str(), &existing) == 0)
        ::fchmod(descriptor, existing.st_mode & 07777);
    int failure = 0;
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // whose contents never reached the disk. EIO covers a failure that left errno at 0.
    if (!SysWriteAll(descriptor, *text) || ::fsync(descriptor) != 0)
        failure = errno ? errno : EIO;
    // The descriptor is closed even after a failure, but the first error is the one reported.
    if (::close(descriptor) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(temporary.c_str());
        if (error)
            *error = fileError(SysPropertyListErrorFileWrite, "Cannot write", path, failure);
        return false;
    }
    // Make the rename itself last across a crash.
    int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with the folder does not turn the result into a
    // failure.
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

} // namespace ludora
