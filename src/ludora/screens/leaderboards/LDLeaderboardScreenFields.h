#pragma once

#include "ludora/host/base/SysObject.h"

#include <memory>

namespace ludora {

class LDGame;
class LDLeaderboardViewController;
class LDLeaderboardViewControllerDelegate;
class LDPlayer;

/// What the leaderboard table and the category list both keep of their screen: the game and player
/// they show, the game's delegate that hears of Done, and the public screen handed to that delegate.
class LDLeaderboardScreenFields {
public:
    virtual ~LDLeaderboardScreenFields() = default;

    const Ref<LDGame>& game() const { return _game; }
    virtual void setGame(Ref<LDGame> game) { _game = std::move(game); }
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }

    /// Not owned.
    std::shared_ptr<LDLeaderboardViewControllerDelegate> leaderboardDelegate() const {
        return _leaderboardDelegate.lock();
    }
    void setLeaderboardDelegate(const std::shared_ptr<LDLeaderboardViewControllerDelegate>& delegate) {
        _leaderboardDelegate = delegate;
    }
    /// The screen passed to the delegate; not owned.
    Ref<LDLeaderboardViewController> controllerForDelegate() const { return _controllerForDelegate.lock(); }
    void setControllerForDelegate(const Ref<LDLeaderboardViewController>& screen) { _controllerForDelegate = screen; }

protected:
    LDLeaderboardScreenFields() = default;
    LDLeaderboardScreenFields(Ref<LDGame> game, Ref<LDPlayer> player)
        : _game(std::move(game))
        , _player(std::move(player)) {}

    Ref<LDGame> _game;
    Ref<LDPlayer> _player;

private:
    std::weak_ptr<LDLeaderboardViewControllerDelegate> _leaderboardDelegate;
    WeakRef<LDLeaderboardViewController> _controllerForDelegate;
};

} // namespace ludora
