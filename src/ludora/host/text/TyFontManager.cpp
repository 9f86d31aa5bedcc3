/*
 * Keeps a process-wide record of font files by path and hands new ones to Fontconfig. Registering
 * and unregistering switch an entry's active flag under one lock and raise a generation counter,
 * by which TyFontTable knows to drop its cached answers. Fontconfig is not told of an
 * unregistering; name look-ups simply skip inactive files.
 */
#include "ludora/host/text/TyFontManager.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace ludora {

namespace {

struct RegisteredFile {
    std::vector<std::string> names; // families and PostScript names
    std::vector<std::string> families;
    bool active = false;
    bool added = false; // handed to Fontconfig; it stays there so that made fonts keep their face
};

struct Registry {
    std::mutex lock;
    std::map<std::string, RegisteredFile> files;
    std::atomic<std::uint64_t> generation{0};
};

// Never deleted, so it can still be used while other static objects are being destroyed.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

bool queryFile(const std::string& path, RegisteredFile& file) {
    int count = 0;
    const auto* name = reinterpret_cast<const FcChar8*>(path.c_str());
    // The count is unknown until the first query fills it in, so the bound starts at one. A
    // collection of 3 faces is then read at indexes 0, 1 and 2.
    for (int index = 0; index < std::max(count, 1); ++index) {
        FcPattern* pattern = FcFreeTypeQuery(name, index, nullptr, &count);
        if (!pattern)
            return index > 0;
        FcChar8* value = nullptr;
        for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
            // The string belongs to the pattern, so it is copied before the pattern is destroyed.
            file.names.emplace_back(reinterpret_cast<char*>(value));
            file.families.emplace_back(reinterpret_cast<char*>(value));
        }
        if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch)
            file.names.emplace_back(reinterpret_cast<char*>(value));
        FcPatternDestroy(pattern);
    }
    return !file.names.empty();
}

} // namespace

bool TyFontManager::registerFontFile(const std::string& path, Ref<SysError>* error) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    RegisteredFile& file = r.files[path];
    // A file that was unregistered is still known to Fontconfig, so registering it again just
    // makes it active.
    if (!file.added) {
        RegisteredFile queried;
        if (!queryFile(path, queried) ||
            !FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
            // The look-up above inserted an empty entry, which a failure must take out again;
            // `file` refers to nothing from here on.
            r.files.erase(path);
            if (error)
                *error = SysError::make(SysPOSIXErrorDomain, 2,
                                        SysDictionary{{SysLocalizedDescriptionKey, SysValue("not a font file")}});
            return false;
        }
        queried.added = true;
        file = std::move(queried);
    }
    file.active = true;
    ++r.generation;
    return true;
}

bool TyFontManager::unregisterFontFile(const std::string& path) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto found = r.files.find(path);
    if (found == r.files.end() || !found->second.active)
        return false;
    found->second.active = false;
    ++r.generation;
    return true;
}

bool TyFontManager::isRegistered(const std::string& name) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // Two files may bring the same name, which then stays registered until both are inactive.
    for (const auto& [path, file] : r.files)
        if (file.active && std::find(file.names.begin(), file.names.end(), name) != file.names.end())
            return true;
    return false;
}

std::vector<std::string> TyFontManager::familiesOfFile(const std::string& path) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // The entry outlives unregistering, so the families can still be read afterwards; an unknown
    // path gives an empty list.
    auto found = r.files.find(path);
    return found == r.files.end() ? std::vector<std::string>{} : found->second.families;
}

std::uint64_t TyFontManager::generation() {
    // The counter is atomic, so reading it does not take the registry's lock.
    return registry().generation.load();
}

} // namespace ludora
