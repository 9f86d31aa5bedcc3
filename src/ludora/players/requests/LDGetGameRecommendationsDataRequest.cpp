#include "ludora/players/requests/LDGetGameRecommendationsDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/store/SysStoreDevice.h"
#include "ludora/players/LDGame.h"

namespace ludora {

void LDGetGameRecommendationsDataRequest::send() {
    auto device = SysStoreDevice::currentDevice();
    if (device->storeFrontIdentifier()) {
        LDDataRequest::send();
        return;
    }
    auto keep = self<LDGetGameRecommendationsDataRequest>();
    device->loadStoreFrontWithCompletionHandler([keep](const Ref<SysError>& error) {
        LD_LOG(LDLogBitError, "error loading storefront:%@", error);
        keep->LDDataRequest::send(); // from the store's queue; the base goes on from the main queue
    });
}

std::optional<SysDictionary> LDGetGameRecommendationsDataRequest::request() const {
    auto device = SysStoreDevice::currentDevice();
    auto library = device->softwareLibraryIdentifier();
    auto storeFront = device->storeFrontIdentifier();
    LD_LOG(LDLogBitDefault, "using software CUID:%@ storeFrontIdentifier:%@", library, storeFront);
    SysDictionary body{{"num-recommendations", 50}};
    if (storeFront)
        body["storefront"] = *storeFront;
    if (library)
        body["software-cuid"] = *library;
    if (!recentlyShownGames.empty()) {
        SysArray descriptors;
        for (const auto& game : recentlyShownGames)
            if (game)
                descriptors.emplace_back(game->gameDescriptor());
        body["recently-shown-game-descriptors"] = std::move(descriptors);
    }
    return body;
}

} // namespace ludora
