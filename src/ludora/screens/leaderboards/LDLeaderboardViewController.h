#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDLeaderboardQuery.h"

#include <optional>
#include <string>

namespace ludora {

class LDGame;
class LDLeaderboardCategoryViewController;
class LDLeaderboardViewControllerDelegate;
class LDLeaderboardViewControllerPrivate;

/// The leaderboard screen a game presents modally: the running game's boards,
/// with its category list beneath when the game has two or more, and the table
/// on top. Shown while nobody is signed in, it builds its stack again once the
/// player signs in.
class LDLeaderboardViewController : public SysNavigationController {
public:
    LDLeaderboardViewController();
    void didConstruct() override;
    /// Empties the theme's caches.
    ~LDLeaderboardViewController() override;

    Ref<LDGame> game() const;
    void setGame(Ref<LDGame> game);
    LDLeaderboardTimeScope timeScope() const;
    void setTimeScope(LDLeaderboardTimeScope scope);
    std::optional<std::string> category() const;
    /// None returns the stack to its root at the next appearance (older games
    /// keep the category).
    void setCategory(std::optional<std::string> category);
    /// Told of Done, in the table and in the category list; not owned.
    std::shared_ptr<LDLeaderboardViewControllerDelegate> leaderboardDelegate() const;
    void setLeaderboardDelegate(const std::shared_ptr<LDLeaderboardViewControllerDelegate>& delegate);

    const Ref<LDLeaderboardCategoryViewController>& categoryController() const { return _categoryController; }
    void setCategoryController(Ref<LDLeaderboardCategoryViewController> list) { _categoryController = std::move(list); }
    const Ref<LDLeaderboardViewControllerPrivate>& privateViewController() const { return _privateViewController; }
    void setPrivateViewController(Ref<LDLeaderboardViewControllerPrivate> table) {
        _privateViewController = std::move(table);
    }

    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// Once signed in: the running game, its category list when it has one, and
    /// the table.
    void authenticatedStatusChanged();

private:
    /// A category list for the game when it has two or more categories.
    Ref<LDLeaderboardCategoryViewController> makeCategoryList(const Ref<LDGame>& game);
    void applyBarTheme();

    Ref<LDLeaderboardCategoryViewController> _categoryController;
    Ref<LDLeaderboardViewControllerPrivate> _privateViewController;
    SysSubscription _signInSubscription;
};

} // namespace ludora
