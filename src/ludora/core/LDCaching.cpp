#include "ludora/core/LDCaching.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysFileManager.h"
#include "ludora/host/base/SysHTTPURLResponse.h"
#include "ludora/host/base/SysURL.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ludora {

namespace {

std::string makeRoot(const std::optional<std::filesystem::path>& searched, const char* fallback) {
    auto& manager = SysFileManager::defaultManager();
    std::filesystem::path folder = searched ? *searched : manager.homeFolder() / "Library";
    if (!searched && fallback)
        folder /= fallback;
    folder /= "Ludora";
    Ref<SysError> error;
    if (!manager.createDirectoryWithIntermediates(folder, &error))
        LD_LOG(LDLogBitError, "%@", error ? error->localizedDescription() : std::string());
    return folder.string();
}

std::string subfolder(const char* name, std::optional<std::string_view> key) {
    std::filesystem::path folder = std::filesystem::path(LDCacheRoot()) / name;
    if (key)
        folder /= LDCacheFolderNameForKey(*key);
    return folder.string();
}

std::string trimmed(std::string_view text) {
    const char* space = " \t\r\n\v\f";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

} // namespace

std::string LDCacheRoot() {
    static auto* root = new std::string(makeRoot(SysFileManager::defaultManager().cachesFolder(), "Caches"));
    return *root;
}

std::string LDSupportDataRoot() {
    static auto* root = new std::string(makeRoot(SysFileManager::defaultManager().libraryFolder(), nullptr));
    return *root;
}

std::string LDImageCacheRoot(std::optional<std::string_view> key) {
    return subfolder("Images", key);
}

std::string LDTurnBasedGameDataCacheRoot(std::optional<std::string_view> key) {
    return subfolder("TurnBasedSessions", key);
}

std::string LDImageCacheRoot(const SysURL& key) {
    return LDImageCacheRoot(key.absoluteString());
}

std::string LDTurnBasedGameDataCacheRoot(const SysURL& key) {
    return LDTurnBasedGameDataCacheRoot(key.absoluteString());
}

std::string cacheKeyRepresenation(const SysURL& url) {
    return cacheKeyRepresenation(url.absoluteString());
}

std::string cacheKeyRepresenation(std::string_view key) {
    std::string form(key);
    std::replace(form.begin(), form.end(), '/', '_');
    std::replace(form.begin(), form.end(), ':', '_');
    return form;
}

std::string LDCacheFolderNameForKey(std::string_view key) {
    std::string form = cacheKeyRepresenation(key);
    // A zero byte would end the path for the file system, so "..\0x" would
    // name the parent folder after all.
    std::replace(form.begin(), form.end(), '\0', '_');
    if (form == "." || form == "..")
        std::replace(form.begin(), form.end(), '.', '_');
    return SysFileManager::fileNameWithinLimit(form);
}

std::string profileCacheKeyForPlayerIDDetailed(std::string_view playerID, bool detailed) {
    return SysFormat(detailed ? "ld-get-profile-info-detailed-%@" : "ld-get-profile-info-%@", playerID);
}

double _maxAge(const SysHTTPURLResponse& response) {
    double maxAge = 10.0;
    if (auto control = response.valueForHTTPHeaderField("Cache-Control")) {
        for (auto part : split(*control, ',')) {
            std::string piece = trimmed(part);
            auto pieces = split(piece, '=');
            if (pieces.size() == 2 && pieces[0].substr(0, 7) == "max-age")
                maxAge = std::strtod(std::string(pieces[1]).c_str(), nullptr);
        }
    }
    return std::max(LDPreferences::sharedPreferences()->minimumCacheTTL(), std::min(maxAge, 86400.0));
}

std::int32_t readXattrBytesCountWithNamePath(SysFileManager& manager, void* buffer, std::uint32_t count,
                                             std::string_view name, const std::string& path) {
    std::uint32_t size = manager.extendedAttributeSize(name, path).value_or(0xFFFFFFFFu);
    if (size < count) {
        LD_LOG(LDLogBitError,
               "Warning -- Xattr: %@ -- count requested %d is greater than actual byte count so we're truncating. "
               "path = %@",
               name, count, size, path);
        count = size;
    }
    if (count == 0)
        return -1;
    return static_cast<std::int32_t>(manager.readExtendedAttribute(name, path, buffer, count));
}

void writeXattrBytesCountWithNamePath(SysFileManager& manager, const void* bytes, std::uint32_t count,
                                      std::string_view name, const std::string& path) {
    manager.writeExtendedAttribute(name, path, bytes, count);
}

void removeXattrNamedPath(SysFileManager& manager, std::string_view name, const std::string& path) {
    manager.removeExtendedAttribute(name, path);
}

double expirationIntervalOfFileAtPath(SysFileManager& manager, const std::string& path) {
    double expiry = -1.0;
    if (readXattrBytesCountWithNamePath(manager, &expiry, sizeof expiry, LDCacheExpirationAttribute, path) < 1)
        return 1.0;
    return expiry;
}

void setExpirationIntervalOfFileAtPath(SysFileManager& manager, double seconds, const std::string& path) {
    double expiry = SysAbsoluteTimeNow() + seconds;
    writeXattrBytesCountWithNamePath(manager, &expiry, sizeof expiry, LDCacheExpirationAttribute, path);
}

} // namespace ludora
