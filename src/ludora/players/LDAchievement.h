#pragma once

#include "ludora/core/records/LDAchievementInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/players/LDAchievementDescription.h"

#include <functional>
#include <optional>
#include <vector>

namespace ludora {

class LDGame;
class LDPlayer;

/// One player's progress on one achievement; what a game reports.
class LDAchievement : public SysObject, public SysCoding {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// None when the answer held no achievements.
    using AchievementsHandler = std::function<void(const std::optional<std::vector<Ref<LDAchievement>>>& achievements,
                                                   const Ref<SysError>& error)>;

    /// An achievement with `identifier`, last reported now.
    explicit LDAchievement(std::optional<std::string> identifier = std::nullopt);
    /// Over `internal`, or an empty record.
    explicit LDAchievement(Ref<LDAchievementInternal> internal);
    /// Not started, for `description`'s identifier; hidden when the description is.
    static Ref<LDAchievement> createWithDescription(const Ref<LDAchievementDescription>& description);

    /// The local player's achievements in the current game.
    static void loadAchievementsWithCompletionHandler(AchievementsHandler handler);
    static void loadAchievementsForGamePlayerWithCompletionHandler(Ref<LDGame> game, Ref<LDPlayer> player,
                                                                   AchievementsHandler handler);
    /// Forgets the local player's achievements in the current game.
    static void resetAchievementsWithCompletionHandler(ErrorHandler handler);
    /// One per description, in description order: the achievement with its identifier, or a new one.
    static std::vector<Ref<LDAchievement>>
    allAchievementsForDescriptions(const std::vector<Ref<LDAchievementDescription>>& descriptions,
                                   const std::vector<Ref<LDAchievement>>& achievements);
    /// The same without the hidden descriptions that no achievement matches.
    static std::vector<Ref<LDAchievement>>
    nonHiddenAchievementsForDescriptions(const std::vector<Ref<LDAchievementDescription>>& descriptions,
                                         const std::vector<Ref<LDAchievement>>& achievements);

    /// The whole-number percentage that a report sends for `percent`: truncated toward zero, at most 100.
    static std::int32_t reportedPercentage(double percent);

    const Ref<LDAchievementInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDAchievementInternal> internal);

    const std::optional<std::string>& identifier() const { return _internal->identifier; }
    void setIdentifier(std::optional<std::string> identifier) { _internal->identifier = std::move(identifier); }
    double percentComplete() const { return _internal->percentComplete; }
    void setPercentComplete(double percent) { _internal->percentComplete = percent; }
    const std::optional<SysDate>& lastReportedDate() const { return _internal->lastReportedDate; }
    bool isCompleted() const { return _internal->percentComplete >= 100.0; }
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    bool showsCompletionBanner() const { return _showsCompletionBanner; }
    void setShowsCompletionBanner(bool shows) { _showsCompletionBanner = shows; }

    /// Sends the progress as it is now. The handler runs once, on the main queue
    /// (in store demo mode at once, before this returns, and nothing is sent).
    void reportAchievementWithCompletionHandler(ErrorHandler handler);

    void encodeWithCoder(SysCoder& coder) const override;
    void initWithCoder(const SysCoder& coder) override;

    std::string description() const override;

private:
    /// Loads the description and shows its banner when one comes back.
    void showCompletionBanner() const;

    Ref<LDAchievementInternal> _internal;
    bool _showsCompletionBanner = false;
    bool _hidden = false;
};

} // namespace ludora
