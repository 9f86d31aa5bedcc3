#pragma once

#include "ludora/host/store/SysStoreItemLookupRequest.h"
#include "ludora/players/LDGame.h"

#include <vector>

namespace ludora {

/// One store look-up for a list of games: finds their items, gives each game
/// its item (and its name when the record has none) and calls its completion
/// once, on the main queue.
class LDLoadStoreItemContext : public SysObject, public SysStoreItemLookupRequestDelegate {
public:
    ~LDLoadStoreItemContext() override;

    /// Raises "Internal inconsistency" while a look-up runs.
    void setGames(std::vector<Ref<LDGame>> games);
    const std::vector<Ref<LDGame>>& games() const { return _games; }
    void setCompletionHandler(LDGame::StoreItemsHandler handler) { _completionHandler = std::move(handler); }
    const LDGame::StoreItemsHandler& completionHandler() const { return _completionHandler; }
    const Ref<SysStoreItemLookupRequest>& request() const { return _request; }

    /// Main thread. Raises "Internal inconsistency" when a look-up runs already or there are no games.
    /// Games without store identifier are left out; when none is left, the completion hears that
    /// nothing was found.
    void start();
    void cancel();

    void itemLookupRequestDidFindItems(const Ref<SysStoreItemLookupRequest>& request,
                                       const std::vector<Ref<SysStoreItem>>& items) override;
    void requestDidFailWithError(const Ref<SysStoreItemLookupRequest>& request, const Ref<SysError>& error) override;

private:
    void applyItems(const std::vector<Ref<SysStoreItem>>& items);
    void complete(const std::optional<std::vector<Ref<SysStoreItem>>>& items, const Ref<SysError>& error);

    std::vector<Ref<LDGame>> _games;
    LDGame::StoreItemsHandler _completionHandler;
    Ref<SysStoreItemLookupRequest> _request;
};

} // namespace ludora
