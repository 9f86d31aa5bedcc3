#pragma once

#include "ludora/core/records/LDLeaderboardCategoryInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/draw/SysImage.h"

#include <functional>

#include <optional>
#include <string>

namespace ludora {

/// One leaderboard category of a game, with a player's ranks in it.
class LDLeaderboardCategory : public SysObject {
public:
    using ImageHandler = std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)>;
    /// Over `internal`, or an empty record.
    explicit LDLeaderboardCategory(Ref<LDLeaderboardCategoryInternal> internal = nullptr);

    const Ref<LDLeaderboardCategoryInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDLeaderboardCategoryInternal> internal);

    const std::optional<std::string>& categoryID() const { return _internal->categoryID; }
    const std::optional<std::string>& localizedTitle() const { return _internal->localizedTitle; }
    std::int32_t overallRank() const { return static_cast<std::int32_t>(_internal->overallRank); }
    std::int32_t overallRankCount() const { return static_cast<std::int32_t>(_internal->overallRankCount); }
    std::int32_t rankAmongFriends() const { return static_cast<std::int32_t>(_internal->rankAmongFriends); }
    /// 0: not ranked among friends.
    std::int32_t friendCount() const { return static_cast<std::int32_t>(_internal->friendCount); }
    const std::optional<SysDictionary>& icons() const { return _internal->icons; }

    /// The URL text of the category's picture for this device, when the record has one.
    std::optional<std::string> imageURL() const;

    /// The picture, once `loadImageWithCompletionHandler` has loaded it.
    const Ref<SysImage>& image() const { return _image; }
    void setImage(Ref<SysImage> image) { _image = std::move(image); }
    /// Loads the picture of `imageURL` into `image`. Without an address the handler is never called; otherwise
    /// it runs on the main queue with the picture, or with none and error 3 when it did not load.
    void loadImageWithCompletionHandler(ImageHandler handler);

    std::string description() const override;

private:
    Ref<LDLeaderboardCategoryInternal> _internal;
    Ref<SysImage> _image;
};

} // namespace ludora
