/*
 * Counts the live holds under one lock and registers the font file at the first, unregistering it
 * at the last. Both calls run inside the lock, so a hold taken while the last one goes waits, then
 * registers the face again.
 */
#include "ludora/controls/LDDisplayFont.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/TyFontManager.h"

#include <mutex>

namespace ludora {

namespace {

struct Holds {
    std::mutex lock;
    std::uint32_t count = 0;
};

Holds& holds() {
    // Not destroyed at exit, so a hold torn down late can still lock and count.
    static auto* shared = new Holds;
    return *shared;
}

} // namespace

const std::optional<std::filesystem::path>& LDDisplayFontHold::fontURL() {
    static const auto* url =
        new std::optional<std::filesystem::path>(LDLudoraBundle()->pathForResource("Vellant", "ttf"));
    return *url;
}

LDDisplayFontHold::LDDisplayFontHold() {
    const auto& url = fontURL();
    std::lock_guard guard(holds().lock);
    // The count moves even without a file, which keeps constructor and destructor paired.
    if (holds().count++ == 0 && url)
        TyFontManager::registerFontFile(url->string()); // a face that cannot be read leaves the theme's fallback
}

LDDisplayFontHold::~LDDisplayFontHold() {
    const auto& url = fontURL();
    std::lock_guard guard(holds().lock);
    if (--holds().count == 0 && url)
        TyFontManager::unregisterFontFile(url->string());
}

std::uint32_t LDDisplayFontHold::count() {
    std::lock_guard guard(holds().lock);
    return holds().count;
}

} // namespace ludora
