#include "ludora/players/LDLoadStoreItemContext.h"

#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysQueue.h"

#include <map>

namespace ludora {

LDLoadStoreItemContext::~LDLoadStoreItemContext() {
    cancel();
}

void LDLoadStoreItemContext::setGames(std::vector<Ref<LDGame>> games) {
    if (_request)
        throw SysException(SysInternalInconsistencyException, "Changing games while request in progress");
    _games = std::move(games);
}

void LDLoadStoreItemContext::start() {
    if (_request)
        throw SysException(SysInternalInconsistencyException, "Starting a request while one already in progress");
    if (_games.empty())
        throw SysException(SysInternalInconsistencyException, "Starting a request with no games");
    // A game without store identifier cannot be looked up, even alone.
    std::erase_if(_games, [](const Ref<LDGame>& game) { return !game || !game->tolvID(); });
    if (_games.empty()) {
        auto context = self<LDLoadStoreItemContext>();
        SysQueue::main()->async([context] { context->complete(std::vector<Ref<SysStoreItem>>{}, nullptr); });
        return;
    }
    SysValue identifiers;
    if (_games.size() == 1) {
        identifiers = *_games.front()->tolvID();
    } else {
        SysArray list;
        for (const auto& game : _games)
            list.emplace_back(*game->tolvID());
        identifiers = std::move(list);
    }
    _request = make<SysStoreItemLookupRequest>();
    _request->setStoreIdentifierParameter(std::move(identifiers));
    LDNetworkActivityManager::sharedManager()->beginNetworkActivity();
    _request->setDelegate(self<LDLoadStoreItemContext>());
    _request->start();
}

void LDLoadStoreItemContext::cancel() {
    if (_request)
        _request->cancel();
    _request = nullptr;
}

void LDLoadStoreItemContext::itemLookupRequestDidFindItems(const Ref<SysStoreItemLookupRequest>& request,
                                                           const std::vector<Ref<SysStoreItem>>& items) {
    LDNetworkActivityManager::sharedManager()->endNetworkActivity();
    // The games belong to the main thread; their items are given there.
    auto context = self<LDLoadStoreItemContext>();
    SysQueue::main()->async([context, items] {
        if (!context->_completionHandler)
            return;
        context->applyItems(items);
        context->complete(items, nullptr);
    });
}

void LDLoadStoreItemContext::requestDidFailWithError(const Ref<SysStoreItemLookupRequest>& request,
                                                     const Ref<SysError>& error) {
    LDNetworkActivityManager::sharedManager()->endNetworkActivity();
    auto context = self<LDLoadStoreItemContext>();
    SysQueue::main()->async([context, error] { context->complete(std::nullopt, error); });
}

void LDLoadStoreItemContext::applyItems(const std::vector<Ref<SysStoreItem>>& items) {
    std::map<std::int64_t, Ref<LDGame>> byIdentifier;
    for (const auto& game : _games)
        if (game->tolvID())
            byIdentifier[*game->tolvID()] = game;
    for (const auto& item : items) {
        auto found = byIdentifier.find(item->storeIdentifier());
        if (found == byIdentifier.end())
            continue;
        const Ref<LDGame>& game = found->second;
        game->setStoreItem(item);
        if (!game->internal()->name)
            game->internal()->name = item->title();
    }
}

void LDLoadStoreItemContext::complete(const std::optional<std::vector<Ref<SysStoreItem>>>& items,
                                      const Ref<SysError>& error) {
    _request = nullptr;
    // Taken out first: a handler that asks again starts a look-up of its own.
    LDGame::StoreItemsHandler completion = std::move(_completionHandler);
    _completionHandler = nullptr;
    if (completion)
        completion(items, error);
}

} // namespace ludora
