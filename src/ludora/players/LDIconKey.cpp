#include "ludora/players/LDIconKey.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/look/images/LDImageAdditions.h"

namespace ludora {

namespace {

struct LDIconScreen {
    bool tablet;
    bool highResolution;
};

const LDIconScreen& iconScreen() {
    static const auto* screen = [] {
        SysDeviceFacts facts = SysDeviceFacts::current();
        return new LDIconScreen{facts.isTablet, facts.screenScale >= 2};
    }();
    return *screen;
}

} // namespace

std::string LDIconKey(const std::string& tabletKey, const std::string& handsetKey) {
    const LDIconScreen& screen = iconScreen();
    if (screen.tablet)
        return tabletKey;
    return screen.highResolution ? handsetKey + "-hi-res" : handsetKey;
}

std::optional<std::string> LDIconURL(const std::optional<SysDictionary>& icons, const std::string& tabletKey,
                                     const std::string& handsetKey) {
    if (!icons)
        return std::nullopt;
    auto found = icons->find(LDIconKey(tabletKey, handsetKey));
    if (found == icons->end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

void LDLoadIconImage(const std::optional<std::string>& address,
                     std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)> handler) {
    if (!address)
        return;
    // A malformed address loads nothing and is answered like any other picture that does not come.
    _ldloadRemoteImageForURLWithCompletionHandler(
        SysURL::parse(*address), [handler = std::move(handler)](const Ref<SysImage>& image) {
            if (handler)
                handler(image, image ? nullptr : userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure));
        });
}

} // namespace ludora
