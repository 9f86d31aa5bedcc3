#pragma once

#include "ludora/screens/turnbased/LDTurnBasedPlayers.h"
#include "ludora/tables/LDSectionArrayDataSource.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDGameDetailHeaderSection;
class LDTurnBasedMatch;
class LDTurnBasedMatchesSection;

/// The data of the turn-based match list: the running game's header and the local player's matches in
/// four sections (invitations, your turn, their turn, finished), each newest first. A refresh loads the
/// summaries; the details, the sorting and the players they show follow as separate steps, which the list
/// screen drives. Every player loaded is kept for the list's life, so each is asked for once. Main
/// thread only.
class LDTurnBasedMatchesDataSource : public LDSectionArrayDataSource {
public:
    using Matches = std::vector<Ref<LDTurnBasedMatch>>;

    /// The header section of the running game and the four match sections, titled and styled.
    LDTurnBasedMatchesDataSource();
    ~LDTurnBasedMatchesDataSource() override;

    const Ref<LDGameDetailHeaderSection>& headerSection() const { return _headerSection; }
    void setHeaderSection(Ref<LDGameDetailHeaderSection> section) { _headerSection = std::move(section); }
    const Ref<LDTurnBasedMatchesSection>& invitationSection() const { return _invitationSection; }
    void setInvitationSection(Ref<LDTurnBasedMatchesSection> section) { _invitationSection = std::move(section); }
    const Ref<LDTurnBasedMatchesSection>& yourTurnSection() const { return _yourTurnSection; }
    void setYourTurnSection(Ref<LDTurnBasedMatchesSection> section) { _yourTurnSection = std::move(section); }
    const Ref<LDTurnBasedMatchesSection>& otherTurnSection() const { return _otherTurnSection; }
    void setOtherTurnSection(Ref<LDTurnBasedMatchesSection> section) { _otherTurnSection = std::move(section); }
    const Ref<LDTurnBasedMatchesSection>& finishedSection() const { return _finishedSection; }
    void setFinishedSection(Ref<LDTurnBasedMatchesSection> section) { _finishedSection = std::move(section); }
    /// The identifiers of the last summaries load, in the service's order.
    const std::vector<std::string>& matchIDs() const { return _matchIDs; }
    void setMatchIDs(std::vector<std::string> matchIDs) { _matchIDs = std::move(matchIDs); }
    const std::shared_ptr<LDTurnBasedPlayers>& players() const { return _players; }
    void setPlayers(std::shared_ptr<LDTurnBasedPlayers> players) { _players = std::move(players); }

    /// The matches of the four sections together.
    std::int32_t loadedMatchCount() const;

    /// Called each time the sections have been refilled, before anything else happens, so that the table
    /// is reloaded in the same turn and never indexes rows that have gone.
    void setSectionsRefilledHandler(std::function<void()> handler) { _sectionsRefilledHandler = std::move(handler); }

    /// Sorts `matches` into the sections, then calls `handler` at once.
    void matchesLoadedWithCompletionHandler(const std::optional<Matches>& matches, std::function<void()> handler);
    /// Loads the players of `matches` that the list does not know yet; `handler` runs later on the main
    /// queue, also when there was nothing to load.
    void loadPlayersForMatchesWithCompletionHandler(const Matches& matches, std::function<void()> handler);
    void matchIDsLoaded(const std::optional<Matches>& matches);
    /// Loads the matches of `matchIDs`, sorts them and loads their players; `handler` gets the details
    /// load's error.
    void loadMatchDetailsWithCompletionHandler(ErrorHandler handler);
    /// Loads the summaries only (nothing while a sign-in is under way: the handler is then not called).
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;

    /// The list's own changes (a swipe, an answered invitation) show in the sections before
    /// the service has them, so an answer to a load asked before such a change ended may not know of it.
    /// The list marks each change's start and end here; a load notes `changeNumber` when it is asked, and
    /// while `isCurrent` says no for that number its answer replaces neither `matchIDs` nor the sections
    /// (its handler is still called). The change's own refresh follows its end.
    void changeWillBegin();
    void changeDidEnd();
    std::uint64_t changeNumber() const { return _changeNumber; }
    bool isCurrent(std::uint64_t askedAt) const { return askedAt == _changeNumber && _changesUnderWay == 0; }

    void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table,
                                                const Ref<LDBackgroundView>& statusView) override;
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>& table,
                                                        const Ref<LDBackgroundView>& statusView,
                                                        const Ref<SysError>& error) override;

    std::string description() const override;

private:
    Ref<LDGameDetailHeaderSection> _headerSection;
    Ref<LDTurnBasedMatchesSection> _invitationSection;
    Ref<LDTurnBasedMatchesSection> _yourTurnSection;
    Ref<LDTurnBasedMatchesSection> _otherTurnSection;
    Ref<LDTurnBasedMatchesSection> _finishedSection;
    std::vector<std::string> _matchIDs;
    std::shared_ptr<LDTurnBasedPlayers> _players;
    std::function<void()> _sectionsRefilledHandler;
    std::uint64_t _changeNumber = 0;
    std::int32_t _changesUnderWay = 0;
};

/// Sorts matches latest first by their last turn, else their creation.
void LDSortMatchesLatestFirst(std::vector<Ref<LDTurnBasedMatch>>& matches);

} // namespace ludora
