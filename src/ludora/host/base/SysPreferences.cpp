/*
 * Keeps each preference domain as a dictionary in memory, backed by a JSON file. Reads load a
 * domain on first use and then answer from the cache. A write takes the process mutex, then the
 * domain's lock file, reads the file afresh, merges its changes and replaces the file before the
 * cache is updated. A stamp of the file tells synchronize whether the cached values are out of
 * date.
 */
#include "ludora/host/base/SysPreferences.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysDictionaryFile.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"

#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ludora {

namespace {

// What identifies one version of a file: a rename gives a new inode, an edit in
// place a new time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    // No real file has size -1, so the default stamp stands for a missing file: it differs from
    // that of any existing file and equals that of another missing one.
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

struct Domain {
    bool loaded = false;
    FileStamp stamp;
    SysDictionary values;
};

// Domains are cached by file, not by name, so that a process (or a test) that
// points the device folder elsewhere reads the other device's files.
struct Store {
    std::mutex lock;
    std::map<std::string, Domain, std::less<>> domains;
};

// Never destroyed, so that code running during process exit can still use it.
Store& store() {
    static auto* shared = new Store();
    return *shared;
}

void load(Domain& domain, const std::filesystem::path& path) {
    // The stamp is taken before the read. If another process replaces the file in between, the
    // stored stamp is the older one and the next synchronize reads again; the other order could
    // hide that change.
    domain.stamp = stampOf(path);
    // A missing or unreadable file counts as an empty domain.
    domain.values = SysReadDictionaryFile(path).value_or(SysDictionary{});
    domain.loaded = true;
}

// The caller must hold the store's lock, and keep it for as long as it uses the returned
// reference.
Domain& domainFor(Store& shared, const std::filesystem::path& path) {
    auto& domain = shared.domains[path.string()];
    if (!domain.loaded)
        load(domain, path);
    return domain;
}

// Serialises writers of one domain across processes. The lock lives in a file
// of its own, since every write replaces the domain's file.
class DomainFileLock {
public:
    explicit DomainFileLock(const std::filesystem::path& path)
        : _fd(::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (_fd >= 0)
            while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    // Closing the descriptor also releases the flock. The lock file itself stays on disk for the
    // next writer.
    ~DomainFileLock() {
        if (_fd >= 0)
            ::close(_fd);
    }
    DomainFileLock(const DomainFileLock&) = delete;
    DomainFileLock& operator=(const DomainFileLock&) = delete;
    bool isHeld() const { return _fd >= 0; }

private:
    int _fd;
};

} // namespace

std::filesystem::path SysPreferences::fileForDomain(std::string_view domain) {
    auto folder = SysDeviceFolder() / "Preferences";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // A domain is a reverse-DNS name; anything else must not leave the folder.
    std::string name(domain);
    // So "a/b" becomes "a_b.json" and ".." becomes "_...json", both inside the folder.
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return folder / (name + ".json");
}

std::optional<SysValue> SysPreferences::copyValue(std::string_view key, std::string_view domainName) {
    auto path = fileForDomain(domainName);
    auto& shared = store();
    std::lock_guard guard(shared.lock);
    auto& domain = domainFor(shared, path);
    auto found = domain.values.find(key);
    if (found == domain.values.end())
        return std::nullopt;
    // The value is copied out while the lock is held, since a later write or reload may replace
    // the dictionary.
    return found->second;
}

bool SysPreferences::setValue(std::string_view key, std::optional<SysValue> value, std::string_view domain) {
    Changes changes;
    changes.emplace(std::string(key), std::move(value));
    return setValues(changes, domain);
}

bool SysPreferences::setValues(const Changes& changes, std::string_view domainName) {
    auto path = fileForDomain(domainName);
    auto& shared = store();
    std::lock_guard guard(shared.lock);
    // Declared after the guard, so it is released first; threads of this process queue on the
    // mutex, other processes on the file.
    DomainFileLock fileLock(path);
    if (!fileLock.isHeld())
        return false;
    auto& domain = shared.domains[path.string()];
    // Reloads even when the domain is cached: merging into old values would undo keys that another
    // process has written since.
    load(domain, path);
    // The merge works on a copy, so a failed write leaves the cache equal to the file just read.
    // With {a: 1, b: 2} on file, removing a and setting c to 3 writes {b: 2, c: 3}.
    SysDictionary merged = domain.values;
    for (const auto& [key, value] : changes) {
        if (value)
            merged.insert_or_assign(key, *value);
        else
            merged.erase(key);
    }
    if (!SysJSON::writeFile(path, SysValue(merged)))
        return false;
    domain.values = std::move(merged);
    // Stamped while the file lock is still held, so synchronize does not take this write for
    // someone else's and read it back.
    domain.stamp = stampOf(path);
    return true;
}

void SysPreferences::synchronize(std::string_view domainName) {
    auto path = fileForDomain(domainName);
    auto& shared = store();
    std::lock_guard guard(shared.lock);
    auto& domain = shared.domains[path.string()];
    if (!domain.loaded || !(stampOf(path) == domain.stamp))
        load(domain, path);
}

// Nothing here calls this after a write; a caller that wants observers told must do so itself.
void SysPreferences::postChange(std::string_view domain, std::string_view key) {
    SysNotificationCenter::defaultCenter().post(
        SysPreferencesDidChangeNotification, nullptr,
        SysDictionary{{SysPreferencesDomainKey, SysValue(domain)}, {SysPreferencesKeyKey, SysValue(key)}});
}

} // namespace ludora
