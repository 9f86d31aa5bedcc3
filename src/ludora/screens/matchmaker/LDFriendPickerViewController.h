#pragma once

#include "ludora/host/device/SysScreen.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDGameInviteMessageViewController.h"
#include "ludora/tables/LDTableViewControllerV2.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludora {

class LDFriendPickerCellContents;
class LDMatchmakerNavView;
class LDSectionArrayDataSource;
class LDTableHeaderSearchController;
class LDUITheme;
class SysBarButtonItem;

/// The screen on which the local player ticks friends to invite, up to `maxPlayers`, searching the list
/// by name. The owner hands it the pickable friends and their ranks, pushes it, and hears the ticked
/// friends and the message through its delegate. Main thread only.
class LDFriendPickerViewController : public LDTableViewControllerV2, public LDGameInviteMessageViewControllerDelegate {
public:
    explicit LDFriendPickerViewController(Ref<LDUITheme> theme);
    void didConstruct() override;

    Ref<LDFriendPickerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<LDFriendPickerViewControllerDelegate>& delegate) { _delegate = delegate; }
    std::int32_t maxPlayers() const { return _maxPlayers; }
    void setMaxPlayers(std::int32_t count);
    std::int32_t numSelected() const { return _numSelected; }
    void setNumSelected(std::int32_t count);
    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    const std::shared_ptr<LDRankTexts>& ranks() const { return _ranks; }
    /// A different table replaces the kept one; the table reloads either way.
    void setRanks(std::shared_ptr<LDRankTexts> ranks);
    const DwEdgeInsets& formSheetInsets() const { return _formSheetInsets; }
    void setFormSheetInsets(const DwEdgeInsets& insets) { _formSheetInsets = insets; }
    const std::optional<std::string>& inviteMessage() const { return _inviteMessage; }
    void setInviteMessage(std::optional<std::string> message) { _inviteMessage = std::move(message); }
    bool loadingFriendsFailed() const { return _loadingFriendsFailed; }
    void setLoadingFriendsFailed(bool failed) { _loadingFriendsFailed = failed; }
    const Ref<LDMatchmakerNavView>& navView() const { return _navView; }
    const Ref<LDFriendPickerListSection>& friendListSection() const { return _friendListSection; }
    const Ref<LDSectionArrayDataSource>& friendPickerDataSource() const { return _friendPickerDataSource; }
    const Ref<LDTableHeaderSearchController>& searchController() const { return _searchController; }

    /// None until the owner has a list: the screen shows it is loading.
    std::optional<std::vector<Ref<LDPlayer>>> pickableFriends() const;
    /// A new list, every friend in it unticked.
    void setPickableFriends(std::optional<std::vector<Ref<LDPlayer>>> friends);
    void setPlayerRangeText();
    /// The ticked friends of the whole list, in list order.
    std::vector<Ref<LDPlayer>> selectedPlayers() const;
    /// Ticks the friends named, in list order, while the limit allows; unticks every other.
    void selectFriends(const std::set<std::string>& playerIDs);
    /// The Next button.
    void showMessageViewController();
    void donePickingPlayersWithMessage(const std::optional<std::string>& message);
    /// The Send button of an underage player: no message.
    void done() { donePickingPlayersWithMessage(std::nullopt); }
    /// The message screen's Send; an emptied message comes as none.
    void gameInviteMessageViewControllerDidFinishWithMessage(const Ref<LDGameInviteMessageViewController>& screen,
                                                             const std::optional<std::string>& message) override;
    /// The message screen, made at the first Next and kept.
    const Ref<LDGameInviteMessageViewController>& messageViewController() const { return _messageViewController; }

    Ref<SysTableView> visibleTableView() const;
    void updateEnabledStateForVisibleCells();
    Ref<LDFriendPickerCellContents> contentsForItem(const Ref<LDPlayer>& player) const;
    void didSelectPlayer(const Ref<LDPlayer>& player);
    void updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation);
    /// The right bar button (Next, or Send for an underage player).
    Ref<SysBarButtonItem> doneButton();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;

private:
    void showEmptyListText();

    WeakRef<LDFriendPickerViewControllerDelegate> _delegate;
    std::int32_t _maxPlayers = 0;
    std::int32_t _numSelected = 0;
    Ref<LDUITheme> _theme;
    std::shared_ptr<LDRankTexts> _ranks;
    DwEdgeInsets _formSheetInsets;
    std::optional<std::string> _inviteMessage;
    Ref<LDGameInviteMessageViewController> _messageViewController;
    bool _loadingFriendsFailed = false;
    bool _hasFriendList = false;
    Ref<LDMatchmakerNavView> _navView;
    Ref<LDFriendPickerListSection> _friendListSection;
    Ref<LDSectionArrayDataSource> _friendPickerDataSource;
    Ref<LDTableHeaderSearchController> _searchController;
};

} // namespace ludora
