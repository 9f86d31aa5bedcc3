#include "ludora/players/LDAchievementDescription.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAnswerRecords.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDIconKey.h"
#include "ludora/players/requests/LDGetAchievementDescriptionsDataRequest.h"

namespace ludora {

LDAchievementDescription::LDAchievementDescription(Ref<LDAchievementDescriptionInternal> internal) {
    setInternal(std::move(internal));
}

void LDAchievementDescription::setInternal(Ref<LDAchievementDescriptionInternal> internal) {
    _internal = internal ? std::move(internal) : LDAchievementDescriptionInternal::internalRepresentation();
}

std::optional<std::string> LDAchievementDescription::imageURL() const {
    return LDIconURL(_internal->icons, "pad-my-achievements", "phone");
}

void LDAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(DescriptionsHandler handler) {
    loadAchievementDescriptionsForGameWithCompletionHandler(LDGame::currentGame(), std::move(handler));
}

void LDAchievementDescription::loadAchievementDescriptionsForGameWithCompletionHandler(Ref<LDGame> game,
                                                                                       DescriptionsHandler handler) {
    auto request = make<LDGetAchievementDescriptionsDataRequest>();
    request->game = std::move(game);
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        std::optional<std::vector<Ref<LDAchievementDescription>>> descriptions;
        for (auto& record : LDAnswerRecords<LDAchievementDescriptionInternal>(response)) {
            if (!descriptions)
                descriptions.emplace();
            descriptions->push_back(make<LDAchievementDescription>(std::move(record)));
        }
        if (handler)
            SysQueue::main()->async([handler, descriptions = std::move(descriptions), response] {
                handler(descriptions, response ? response->error : nullptr);
            });
    });
    request->send();
}

void LDAchievementDescription::loadAchievementDescriptionWithIdentifierForGameWithCompletionHandler(
    std::string identifier, Ref<LDGame> game, DescriptionHandler handler) {
    auto request = make<LDGetAchievementDescriptionsDataRequest>();
    request->game = std::move(game);
    request->setCompletionBlock([identifier = std::move(identifier), handler](const Ref<LDResponse>& response) {
        Ref<LDAchievementDescription> found;
        for (auto& record : LDAnswerRecords<LDAchievementDescriptionInternal>(response))
            if (record->identifier == identifier) {
                found = make<LDAchievementDescription>(std::move(record));
                break;
            }
        if (handler)
            SysQueue::main()->async(
                [handler, found, response] { handler(found, response ? response->error : nullptr); });
    });
    request->send();
}

void LDAchievementDescription::encodeWithCoder(SysCoder& coder) const {
    coder.encodeObject("internal", SysValue(_internal));
}

void LDAchievementDescription::initWithCoder(const SysCoder& coder) {
    const SysValue* internal = coder.decodeObject("internal");
    setInternal(internal ? internal->object<LDAchievementDescriptionInternal>() : nullptr);
}

std::string LDAchievementDescription::description() const {
    return SysObject::description() + SysFormat("id: %@\t%@\t%@\t%@", identifier(), title(),
                                                isHidden() ? "hidden" : "visible", achievedDescription());
}

void LDAchievementDescription::loadImageWithCompletionHandler(ImageHandler handler) {
    auto owner = self<LDAchievementDescription>();
    LDLoadIconImage(imageURL(),
                    [owner, handler = std::move(handler)](const Ref<SysImage>& image, const Ref<SysError>& error) {
                        owner->_image = image;
                        if (handler)
                            handler(image, error);
                    });
}

Ref<SysImage> LDAchievementDescription::incompleteAchievementImage() {
    return LDUITheme::sharedTheme()->image(LDThemeImage::achievementsNotStartedIcon);
}

Ref<SysImage> LDAchievementDescription::placeholderCompletedAchievementImage() {
    return LDUITheme::sharedTheme()->image(LDThemeImage::achievementsDefaultIcon);
}

} // namespace ludora
