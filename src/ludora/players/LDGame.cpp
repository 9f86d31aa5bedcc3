#include "ludora/players/LDGame.h"

#include "ludora/core/LDBundleAdditions.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysApplicationIcon.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/store/SysInstalledApplications.h"
#include "ludora/look/images/LDImageContext.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAnswerRecords.h"
#include "ludora/players/LDDownloadObserver.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDIconKey.h"
#include "ludora/players/LDLoadStoreItemContext.h"
#include "ludora/players/requests/LDGetGameMetadataRequest.h"
#include "ludora/players/requests/LDGetPlayersForGameRequest.h"
#include "ludora/players/requests/LDRemoveGameDataRequest.h"

#include <map>

namespace ludora {

namespace {

/// The games without repeats of a bundle identifier.
std::vector<Ref<LDGame>> distinctGames(const std::vector<Ref<LDGame>>& games) {
    std::map<std::string, Ref<LDGame>> byBundle;
    std::vector<Ref<LDGame>> unnamed;
    for (const auto& game : games) {
        if (!game)
            continue;
        if (game->bundleIdentifier())
            byBundle.emplace(*game->bundleIdentifier(), game);
        else
            unnamed.push_back(game);
    }
    std::vector<Ref<LDGame>> distinct = std::move(unnamed);
    for (auto& [bundle, game] : byBundle)
        distinct.push_back(game);
    return distinct;
}

} // namespace

LDGame::LDGame(Ref<LDGameInternal> internal)
    : _internal(internal ? std::move(internal) : LDGameInternal::internalRepresentation()) {}

LDGame::~LDGame() {
    if (_storeItemLoadContext)
        _storeItemLoadContext->cancel();
}

void LDGame::setInternal(Ref<LDGameInternal> internal) {
    if (!internal)
        internal = LDGameInternal::internalRepresentation();
    std::lock_guard guard(_internalLock);
    _internal.swap(internal); // the old record is let go outside the lock
}

Ref<LDGameInternal> LDGame::internalSnapshot() const {
    std::lock_guard guard(_internalLock);
    return _internal;
}

Ref<LDGame> LDGame::currentGame() {
    static auto* game = [] {
        Ref<SysBundle> bundle = SysBundle::mainBundle();
        auto record = LDGameInternal::internalRepresentation();
        if (bundle) {
            std::string identifier = bundle->bundleIdentifier();
            if (!identifier.empty())
                record->bundleIdentifier = identifier;
            record->bundleVersion = _ldBundleVersion(bundle);
            record->tolvID = _ldTolvID(bundle);
            record->externalVersion = _ldExternalVersion(bundle);
            record->name = _ldItemName(bundle);
            if (!record->name)
                record->name = _ldLocalizedName(bundle);
        }
        record->installed = true;
        return new Ref<LDGame>(make<LDGame>(record));
    }();
    return *game;
}

bool LDGame::isArenet() {
    static const bool arenet =
        currentGame()->bundleIdentifier() == std::optional<std::string>(LDArenetBundleIdentifier);
    return arenet;
}

LDGameInfo LDGame::gameInfo() const {
    Ref<LDGameInternal> record = internalSnapshot();
    return {record->supportsLeaderboards,    record->supportsAchievements, record->supportsMultiplayer,
            record->hasAggregateLeaderboard, record->numberOfCategories,   record->numberOfAchievements,
            record->maxAchievementPoints};
}

std::optional<std::string> LDGame::_imageURLForIconStyle(LDGameIconStyle style) const {
    bool detail = style == LDGameIconStyle::Detail || style == LDGameIconStyle::DetailFlipped;
    return detail ? LDIconURL(_internal->icons, "pad-game-detail", "phone-game-detail")
                  : LDIconURL(_internal->icons, "pad-game-list", "phone-game-list");
}

Ref<LDImageSource> LDGame::imageSourceForIconStyle(LDGameIconStyle style) const {
    auto theme = LDUITheme::sharedTheme();
    switch (style) {
    case LDGameIconStyle::ListWithShine:
        return theme->imageSource(isPrerendered() ? LDThemeImageSource::gameListIconSource
                                                  : LDThemeImageSource::gameListIconSourceWithShine);
    case LDGameIconStyle::List:
        return theme->imageSource(LDThemeImageSource::gameListIconSource);
    case LDGameIconStyle::Detail:
        return theme->imageSource(LDThemeImageSource::gameDetailIconSource);
    case LDGameIconStyle::DetailFlipped:
        return theme->imageSource(LDThemeImageSource::gameDetailHorizontallyFlippedIconSource);
    }
    return nullptr;
}

Ref<SysImage> LDGame::cachedIconForStyle(LDGameIconStyle style) const {
    auto source = imageSourceForIconStyle(style);
    auto url = _imageURLForIconStyle(style);
    return source && url ? source->cachedImageForIdentifierImageBrush(*url, nullptr) : nullptr;
}

void LDGame::loadIconForStyleWithCompletionHandler(LDGameIconStyle style, IconHandler handler) {
    auto source = imageSourceForIconStyle(style);
    if (!source)
        return;
    auto shown = source->imageForIdentifierWithCompletionHandler(_imageURLForIconStyle(style),
                                                                 [handler](const Ref<SysImage>& image) {
                                                                     if (handler)
                                                                         handler(image, nullptr);
                                                                 });
    if (shown && handler)
        handler(shown, nullptr);
}

Ref<SysImage> LDGame::loadAndRenderIconForStyleWithImageBrushCompletionHandler(LDGameIconStyle style,
                                                                               const Ref<LDBrush>& brush,
                                                                               ImageHandler handler) {
    // A source of its own, held by the load until it delivers.
    auto source = make<LDImageSource>("brushedGameIcon", nullptr);
    return source->imageForIdentifierImageBrushWithCompletionHandler(_imageURLForIconStyle(style), brush,
                                                                     [handler](const Ref<SysImage>& image) {
                                                                         if (handler)
                                                                             handler(image);
                                                                     });
}

Ref<SysImage> LDGame::defaultGameIconWithStyle(LDGameIconStyle style) {
    if (static_cast<std::int32_t>(style) < static_cast<std::int32_t>(LDGameIconStyle::Detail)) {
        static auto* listIcon = new Ref<SysImage>(
            LDUITheme::sharedTheme()->imageSource(LDThemeImageSource::gameListIconSource)->defaultImage());
        return *listIcon;
    }
    static auto* detailIcon = new Ref<SysImage>([] {
        double side = SysScreen::isPad() ? 72 : 57;
        LDImageContext context({side, side}, SysScreen::mainScreenScale(), false);
        if (!context.dwContext())
            return Ref<SysImage>();
        context.dwContext()->setFillColor(LDUITheme::sharedTheme()->color(LDThemeColor::shadowColor)->dwColor());
        context.dwContext()->fillRect({0, 0, side, side});
        return SysApplicationIconImage(context.image(), 2, true);
    }());
    return *detailIcon;
}

bool LDGame::isEqual(const SysObject& other) const {
    const auto* game = dynamic_cast<const LDGame*>(&other);
    return game && _internal->isEqual(*game->_internal);
}

std::string LDGame::description() const {
    return SysObject::description() + " " + SysDescribe(gameDescriptor());
}

bool LDGame::isInstalled() const {
    if (!bundleIdentifier())
        return false;
    SysDictionary found = SysInstalledApplications::applicationsWithBundleIdentifier(*bundleIdentifier());
    return found.find(*bundleIdentifier()) != found.end();
}

bool LDGame::isDownloading() const {
    return LDDownloadObserver::sharedObserver()->isDownloadingGame(std::const_pointer_cast<LDGame>(self<LDGame>()));
}

void LDGame::loadRecentFriendPlayersWithCompletionHandler(MatchesHandler handler) {
    auto request = make<LDGetPlayersForGameRequest>();
    request->game = self<LDGame>();
    request->setCompletionBlock([game = request->game, handler](const Ref<LDResponse>& response) {
        std::optional<std::vector<Ref<LDGameMatch>>> matches;
        for (auto& record : LDAnswerRecords<LDRecentMatchInternal>(response)) {
            if (!matches)
                matches.emplace();
            matches->push_back(make<LDGameMatch>(std::move(record), game));
        }
        if (handler)
            handler(matches, response ? response->error : nullptr);
    });
    request->send();
}

void LDGame::updateGamesWithCompletionHandler(const std::vector<Ref<LDGame>>& games, ErrorHandler handler) {
    if (games.empty()) {
        if (handler)
            SysQueue::main()->async([handler] { handler(nullptr); });
        return;
    }
    auto request = make<LDGetGameMetadataRequest>();
    request->games = distinctGames(games);
    request->setCompletionBlock([sent = request->games, games, handler](const Ref<LDResponse>& response) {
        // The answer holds one record for each game asked, in the order asked. A member that is not a
        // record keeps its place, so that the records after it still go to their own games.
        std::vector<Ref<LDGameInternal>> records;
        if (const SysArray* items = response ? response->result.array() : nullptr)
            for (const SysValue& item : *items)
                records.push_back(item.object<LDGameInternal>());
        else
            records = LDAnswerRecords<LDGameInternal>(response);
        std::map<std::string, Ref<LDGameInternal>> byBundle;
        for (std::size_t i = 0; i < records.size() && i < sent.size(); ++i)
            if (records[i] && sent[i]->bundleIdentifier())
                byBundle[*sent[i]->bundleIdentifier()] = records[i];
        for (const auto& game : games) {
            if (!game || !game->bundleIdentifier())
                continue;
            if (auto found = byBundle.find(*game->bundleIdentifier()); found != byBundle.end())
                game->setInternal(found->second);
        }
        if (handler) {
            Ref<SysError> error = response ? response->error : nullptr;
            SysQueue::main()->async([handler, error] { handler(error); });
        }
    });
    request->send();
}

void LDGame::removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                       ErrorHandler handler) {
    auto request = make<LDRemoveGameDataRequest>();
    request->gameDescriptor = SysDictionary{{"bundle-id", bundleIdentifier}};
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        if (handler)
            handler(response ? response->error : nullptr);
    });
    request->send();
}

void LDGame::loadStoreItemsForGamesWithCompletionHandler(const std::vector<Ref<LDGame>>& games,
                                                         StoreItemsHandler handler) {
    if (games.empty()) {
        if (handler)
            SysQueue::main()->async([handler] { handler(std::nullopt, nullptr); });
        return;
    }
    auto context = make<LDLoadStoreItemContext>();
    context->setGames(games);
    // The completion keeps the context until it has run; the context lets go of it then.
    context->setCompletionHandler([context, handler](const auto& items, const Ref<SysError>& error) {
        if (handler)
            handler(items, error);
    });
    context->start();
}

void LDGame::loadStoreItemWithCompletionHandler(StoreItemHandler handler) {
    if (_storeItem && _storeItem->expirationDate() && *_storeItem->expirationDate() >= SysDate::now()) {
        if (handler)
            SysQueue::main()->async([handler, item = _storeItem] { handler(item, nullptr); });
        return;
    }
    if (_storeItemLoadContext) {
        if (handler)
            _storeItemHandlers.push_back(std::move(handler));
        return;
    }
    if (handler)
        _storeItemHandlers.push_back(std::move(handler));
    auto context = make<LDLoadStoreItemContext>();
    context->setGames({self<LDGame>()});
    WeakRef<LDGame> weakGame = self<LDGame>();
    context->setCompletionHandler([weakGame](const auto& items, const Ref<SysError>& error) {
        if (auto game = weakGame.lock())
            game->finishStoreItemLoad(items, error);
    });
    _storeItemLoadContext = context;
    context->start();
}

void LDGame::finishStoreItemLoad(const std::optional<std::vector<Ref<SysStoreItem>>>& items,
                                 const Ref<SysError>& error) {
    // Cleared before any handler runs, so that a handler may ask again; the
    // context lives until the handlers have returned.
    Ref<LDLoadStoreItemContext> context = std::move(_storeItemLoadContext);
    _storeItemLoadContext = nullptr;
    std::vector<StoreItemHandler> handlers = std::move(_storeItemHandlers);
    _storeItemHandlers.clear();
    Ref<SysStoreItem> item = items && !items->empty() ? items->back() : nullptr;
    auto keep = self<LDGame>();
    for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler)
        (*handler)(item, error);
}

} // namespace ludora
