#include "ludora/players/LDLeaderboardCategory.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDIconKey.h"

namespace ludora {

LDLeaderboardCategory::LDLeaderboardCategory(Ref<LDLeaderboardCategoryInternal> internal) {
    setInternal(std::move(internal));
}

void LDLeaderboardCategory::setInternal(Ref<LDLeaderboardCategoryInternal> internal) {
    _internal = internal ? std::move(internal) : LDLeaderboardCategoryInternal::internalRepresentation();
}

std::optional<std::string> LDLeaderboardCategory::imageURL() const {
    return LDIconURL(_internal->icons, "pad-my-leaderboards", "phone");
}

std::string LDLeaderboardCategory::description() const {
    return SysObject::description() + SysFormat(" %@ - %@  <%d/%d %d/%d>", categoryID(), localizedTitle(),
                                                overallRank(), overallRankCount(), rankAmongFriends(), friendCount());
}

void LDLeaderboardCategory::loadImageWithCompletionHandler(ImageHandler handler) {
    auto owner = self<LDLeaderboardCategory>();
    LDLoadIconImage(imageURL(),
                    [owner, handler = std::move(handler)](const Ref<SysImage>& image, const Ref<SysError>& error) {
                        owner->_image = image;
                        if (handler)
                            handler(image, error);
                    });
}

} // namespace ludora
