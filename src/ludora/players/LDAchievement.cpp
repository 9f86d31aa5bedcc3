#include "ludora/players/LDAchievement.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDAnswerRecords.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDGetAchievementsDataRequest.h"
#include "ludora/players/requests/LDResetAchievementsDataRequest.h"
#include "ludora/players/requests/LDSubmitAchievementDataRequest.h"

#include <cmath>
#include <limits>
#include <map>

namespace ludora {

namespace {

LDDataRequest::CompletionHandler errorOnly(LDAchievement::ErrorHandler handler) {
    return [handler = std::move(handler)](const Ref<LDResponse>& response) {
        if (handler)
            handler(response ? response->error : nullptr);
    };
}

std::vector<Ref<LDAchievement>> merge(const std::vector<Ref<LDAchievementDescription>>& descriptions,
                                      const std::vector<Ref<LDAchievement>>& achievements, bool withHidden) {
    std::map<std::string, Ref<LDAchievement>> byIdentifier;
    for (const auto& achievement : achievements)
        if (achievement && achievement->identifier())
            byIdentifier[*achievement->identifier()] = achievement;
    std::vector<Ref<LDAchievement>> merged;
    for (const auto& description : descriptions) {
        if (!description)
            continue;
        auto found = description->identifier() ? byIdentifier.find(*description->identifier()) : byIdentifier.end();
        if (found != byIdentifier.end())
            merged.push_back(found->second);
        else if (withHidden || !description->isHidden())
            merged.push_back(LDAchievement::createWithDescription(description));
    }
    return merged;
}

} // namespace

LDAchievement::LDAchievement(std::optional<std::string> identifier)
    : _internal(LDAchievementInternal::internalRepresentation()) {
    _internal->identifier = std::move(identifier);
    _internal->lastReportedDate = SysDate::now();
}

LDAchievement::LDAchievement(Ref<LDAchievementInternal> internal) {
    setInternal(std::move(internal));
}

Ref<LDAchievement> LDAchievement::createWithDescription(const Ref<LDAchievementDescription>& description) {
    auto record = LDAchievementInternal::internalRepresentation();
    record->identifier = description ? description->identifier() : std::nullopt;
    auto achievement = make<LDAchievement>(record);
    achievement->_hidden = description && description->isHidden();
    return achievement;
}

void LDAchievement::setInternal(Ref<LDAchievementInternal> internal) {
    _internal = internal ? std::move(internal) : LDAchievementInternal::internalRepresentation();
}

std::int32_t LDAchievement::reportedPercentage(double percent) {
    // Truncating a value that no 32-bit integer holds is undefined; these are the sound ends.
    if (std::isnan(percent))
        return 0;
    if (percent >= 100.0)
        return 100;
    if (percent <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(percent);
}

void LDAchievement::reportAchievementWithCompletionHandler(ErrorHandler handler) {
    auto request = make<LDSubmitAchievementDataRequest>();
    request->game = LDGame::currentGame();
    request->achievementID = identifier();
    request->percentComplete = reportedPercentage(percentComplete());
    request->isHidden = false;
    request->date = lastReportedDate();
    if (LDPreferences::sharedPreferences()->isStoreDemoModeEnabled()) {
        if (handler)
            handler(nullptr);
    } else {
        request->setCompletionBlock(errorOnly(std::move(handler)));
        request->send();
    }
    if (_showsCompletionBanner && isCompleted())
        showCompletionBanner();
}

void LDAchievement::showCompletionBanner() const {
    // Whatever the report's answer: the banner holds nothing of the achievement but its identifier.
    if (!identifier())
        return;
    LDAchievementDescription::loadAchievementDescriptionWithIdentifierForGameWithCompletionHandler(
        *identifier(), LDGame::currentGame(),
        [](const Ref<LDAchievementDescription>& description, const Ref<SysError>&) {
            if (description)
                LDNotificationBanners::showBanner(description->title(), description->achievedDescription());
        });
}

void LDAchievement::resetAchievementsWithCompletionHandler(ErrorHandler handler) {
    if (LDPreferences::sharedPreferences()->isStoreDemoModeEnabled()) {
        if (handler)
            handler(nullptr);
        return;
    }
    auto request = make<LDResetAchievementsDataRequest>();
    request->game = LDGame::currentGame();
    request->setCompletionBlock(errorOnly(std::move(handler)));
    request->send();
}

void LDAchievement::loadAchievementsWithCompletionHandler(AchievementsHandler handler) {
    loadAchievementsForGamePlayerWithCompletionHandler(LDGame::currentGame(), LDLocalPlayerAsPlayer(),
                                                       std::move(handler));
}

void LDAchievement::loadAchievementsForGamePlayerWithCompletionHandler(Ref<LDGame> game, Ref<LDPlayer> player,
                                                                       AchievementsHandler handler) {
    auto request = make<LDGetAchievementsDataRequest>();
    request->game = std::move(game);
    request->player = std::move(player);
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        std::optional<std::vector<Ref<LDAchievement>>> achievements;
        for (auto& record : LDAnswerRecords<LDAchievementInternal>(response)) {
            if (!achievements)
                achievements.emplace();
            achievements->push_back(make<LDAchievement>(std::move(record)));
        }
        if (handler)
            SysQueue::main()->async([handler, achievements = std::move(achievements), response] {
                handler(achievements, response ? response->error : nullptr);
            });
    });
    request->send();
}

std::vector<Ref<LDAchievement>>
LDAchievement::allAchievementsForDescriptions(const std::vector<Ref<LDAchievementDescription>>& descriptions,
                                              const std::vector<Ref<LDAchievement>>& achievements) {
    return merge(descriptions, achievements, true);
}

std::vector<Ref<LDAchievement>>
LDAchievement::nonHiddenAchievementsForDescriptions(const std::vector<Ref<LDAchievementDescription>>& descriptions,
                                                    const std::vector<Ref<LDAchievement>>& achievements) {
    return merge(descriptions, achievements, false);
}

void LDAchievement::encodeWithCoder(SysCoder& coder) const {
    coder.encodeObject("internal", SysValue(_internal));
    coder.encodeObject("hidden", _hidden);
    coder.encodeObject("showsCompletionBanner", _showsCompletionBanner);
}

void LDAchievement::initWithCoder(const SysCoder& coder) {
    const SysValue* internal = coder.decodeObject("internal");
    setInternal(internal ? internal->object<LDAchievementInternal>() : nullptr);
    const SysValue* hidden = coder.decodeObject("hidden");
    _hidden = hidden && hidden->boolValue();
    const SysValue* banner = coder.decodeObject("showsCompletionBanner");
    _showsCompletionBanner = banner && banner->boolValue();
}

std::string LDAchievement::description() const {
    return SysObject::description() + SysFormat("id: %@\t%f", identifier(), percentComplete());
}

} // namespace ludora
