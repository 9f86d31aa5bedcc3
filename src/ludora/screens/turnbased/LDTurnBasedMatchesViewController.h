#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewControllerDelegate.h"
#include "ludora/tables/LDTableViewControllerV2.h"

#include <string>

namespace ludora {

class LDMatchRequest;
class LDTurnBasedMatch;
class LDTurnBasedMatchesDataSource;
class LDTurnBasedMatchesSection;
class LDTurnBasedMatchmakerViewController;
class LDTurnBasedMatchmakerViewControllerDelegate;

/// The match list of the turn-based matchmaker: the running game's header over the local player's
/// matches in four groups. A row opens its match, or for an invitation asks to accept or decline; a swipe
/// declines, quits or removes. Every outcome goes to the game's delegate, with the matchmaker screen that
/// owns this one as first argument; nothing is said once that screen has gone. Main thread only.
class LDTurnBasedMatchesViewController : public LDTableViewControllerV2,
                                         public SysAlertViewDelegate,
                                         public LDTurnBasedInviteViewControllerDelegate {
public:
    explicit LDTurnBasedMatchesViewController(Ref<LDMatchRequest> request);
    ~LDTurnBasedMatchesViewController() override;
    void didConstruct() override;

    Ref<LDTurnBasedMatchmakerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<LDTurnBasedMatchmakerViewControllerDelegate>& delegate) { _delegate = delegate; }
    Ref<LDTurnBasedMatchmakerViewController> matchmakerViewController() const {
        return _matchmakerViewController.lock();
    }
    void setMatchmakerViewController(const Ref<LDTurnBasedMatchmakerViewController>& screen) {
        _matchmakerViewController = screen;
    }
    const Ref<LDTurnBasedMatchesDataSource>& matchesDataSource() const { return _matchesDataSource; }
    void setMatchesDataSource(Ref<LDTurnBasedMatchesDataSource> dataSource) {
        _matchesDataSource = std::move(dataSource);
    }
    /// Read once, when the view loads: no opens straight on the new-match screen.
    bool showExistingMatches() const { return _showExistingMatches; }
    void setShowExistingMatches(bool show) { _showExistingMatches = show; }
    bool showingExistingMatches() const { return _showingExistingMatches; }
    void setShowingExistingMatches(bool showing) { _showingExistingMatches = showing; }
    const Ref<LDMatchRequest>& matchRequest() const { return _matchRequest; }
    void setMatchRequest(Ref<LDMatchRequest> request) { _matchRequest = std::move(request); }
    std::int32_t maxMatchesSeen() const { return _maxMatchesSeen; }
    void setMaxMatchesSeen(std::int32_t count) { _maxMatchesSeen = count; }
    /// What the tablet's form-sheet frame leaves free; zero elsewhere.
    DwEdgeInsets formSheetInsets();

    /// Makes the data source once, and attaches it to the table (again, after a reset).
    void prepareDataSource() override;
    void cancelButtonPressed();
    void addPressed() { showInviteControllerAnimated(true); }
    /// Pushes a new-match screen; with a list behind it, the list is titled for going back to and the
    /// new screen has no Cancel button.
    void showInviteControllerAnimated(bool animated);

    // The new-match screen's outcomes.
    void turnBasedInviteViewControllerWasCancelled(const Ref<LDTurnBasedInviteViewController>& screen) override;
    void turnBasedInviteViewControllerDidCreateSession(const Ref<LDTurnBasedInviteViewController>& screen,
                                                       const std::optional<std::string>& matchID) override;
    void turnBasedInviteViewControllerDidFailWithError(const Ref<LDTurnBasedInviteViewController>& screen,
                                                       const Ref<SysError>& error) override;

    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    /// How many games are under way (your turn and their turn), as the navigation bar shows it.
    std::string title() const override;
    std::string description() const override;

    void authenticatedStatusChanged();
    void receivedTurnBasedNotification();

    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    void _ldResetContents() override;

    void showInvitationAlertForMatch(const Ref<LDTurnBasedMatch>& match);
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int index) override;
    void didSelectMatch(const Ref<LDTurnBasedMatch>& match);
    void tableViewDidDeleteMatchWithIndexPathFromSection(const Ref<LDTableView>& table,
                                                         const Ref<LDTurnBasedMatch>& match, const SysIndexPath& path,
                                                         const Ref<LDTurnBasedMatchesSection>& section);

private:
    /// Calls the game's delegate while both it and the matchmaker screen are there.
    void tellGame(const std::function<void(LDTurnBasedMatchmakerViewControllerDelegate&,
                                           const Ref<LDTurnBasedMatchmakerViewController>&)>& call) const;
    void tellGameOfError(const Ref<SysError>& error) const;
    void updateRightButton(bool restricted);
    /// Refreshes after one of the list's own changes: now, or 0.25 s later.
    void updateNow();
    void updateLater();
    void moveToFinished(const Ref<LDTurnBasedMatch>& match, const Ref<LDTurnBasedMatchesSection>& from,
                        const SysIndexPath& path);
    bool isTopController();

    WeakRef<LDTurnBasedMatchmakerViewControllerDelegate> _delegate;
    WeakRef<LDTurnBasedMatchmakerViewController> _matchmakerViewController;
    Ref<LDTurnBasedMatchesDataSource> _matchesDataSource;
    bool _showExistingMatches = true;
    DwEdgeInsets _formSheetInsets;
    Ref<LDMatchRequest> _matchRequest;
    bool _showingExistingMatches = true;
    std::int32_t _maxMatchesSeen = 0;
    SysSubscription _authenticationSubscription;
    SysSubscription _turnSubscription;
};

} // namespace ludora
