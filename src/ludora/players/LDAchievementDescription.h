#pragma once

#include "ludora/core/records/LDAchievementDescriptionInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/draw/SysImage.h"

#include "ludora/host/base/SysError.h"
#include <functional>

#include <functional>
#include <optional>
#include <vector>

namespace ludora {

class LDGame;

/// The fixed description of one achievement of a game: its title, texts, points and whether it is hidden, as
/// the game's description gave them to the service. A game loads them all with
/// `loadAchievementDescriptionsWithCompletionHandler`, to list its achievements beside the player's progress.
class LDAchievementDescription : public SysObject, public SysCoding {
public:
    using ImageHandler = std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)>;
    using DescriptionHandler =
        std::function<void(const Ref<LDAchievementDescription>& description, const Ref<SysError>& error)>;
    /// None when the answer held no descriptions.
    using DescriptionsHandler = std::function<void(
        const std::optional<std::vector<Ref<LDAchievementDescription>>>& descriptions, const Ref<SysError>& error)>;

    /// Over `internal`, or an empty record.
    explicit LDAchievementDescription(Ref<LDAchievementDescriptionInternal> internal = nullptr);

    /// The current game's descriptions, in display order.
    static void loadAchievementDescriptionsWithCompletionHandler(DescriptionsHandler handler);
    static void loadAchievementDescriptionsForGameWithCompletionHandler(Ref<LDGame> game, DescriptionsHandler handler);
    /// The description with `identifier`, or none with the answer's error.
    static void loadAchievementDescriptionWithIdentifierForGameWithCompletionHandler(std::string identifier,
                                                                                     Ref<LDGame> game,
                                                                                     DescriptionHandler handler);

    /// The theme's pictures of an achievement not started, and of a completed one whose own picture is not loaded.
    static Ref<SysImage> incompleteAchievementImage();
    static Ref<SysImage> placeholderCompletedAchievementImage();

    const Ref<LDAchievementDescriptionInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDAchievementDescriptionInternal> internal);

    const std::optional<std::string>& identifier() const { return _internal->identifier; }
    const std::optional<std::string>& title() const { return _internal->title; }
    const std::optional<std::string>& achievedDescription() const { return _internal->achievedDescription; }
    const std::optional<std::string>& unachievedDescription() const { return _internal->unachievedDescription; }
    std::int32_t maximumPoints() const { return static_cast<std::int32_t>(_internal->maximumPoints); }
    bool isHidden() const { return _internal->hidden; }
    const std::optional<SysDictionary>& icons() const { return _internal->icons; }
    /// The URL text of the achievement's picture for this device, when the record has one.
    std::optional<std::string> imageURL() const;

    /// "internal" only.
    void encodeWithCoder(SysCoder& coder) const override;
    void initWithCoder(const SysCoder& coder) override;

    /// The picture, once `loadImageWithCompletionHandler` has loaded it.
    const Ref<SysImage>& image() const { return _image; }
    void setImage(Ref<SysImage> image) { _image = std::move(image); }
    /// Loads the picture of `imageURL` into `image`. Without an address the handler is never called; otherwise
    /// it runs on the main queue with the picture, or with none and error 3 when it did not load.
    void loadImageWithCompletionHandler(ImageHandler handler);

    std::string description() const override;

private:
    Ref<LDAchievementDescriptionInternal> _internal;
    Ref<SysImage> _image;
};

} // namespace ludora
