/*
 * Sorts the local player's turn-based matches into four table sections and fetches the players
 * their rows name. A reload runs in steps: the summaries give only identifiers, the details load
 * for those identifiers refills the sections, and the player load then fills a map that the data
 * source and its sections share by pointer. A change counter guards the two match loads: each
 * notes it when asked, and drops its answer if one of the list's own changes has begun or ended
 * since. A dropped answer still reaches the caller's handler, so loading can be brought to an end.
 */
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>
#include <set>

namespace ludora {

namespace {

// The section gets the data source's own player map, not a copy, so players that a later load adds
// are there for its rows without handing anything over again. Calling `setPlayers` on the data
// source alone does not reach the sections; they keep the map given here.
Ref<LDTurnBasedMatchesSection> matchSection(const char* title, const char* confirm, LDTurnBasedSectionStyle style,
                                            const std::shared_ptr<LDTurnBasedPlayers>& players) {
    auto section = make<LDTurnBasedMatchesSection>();
    section->setSectionTitle(LDLocalizedString(title));
    section->setDeleteConfirmTitle(LDLocalizedString(confirm));
    section->setSectionStyle(static_cast<std::int32_t>(style));
    section->setPlayers(players);
    return section;
}

// A match without a date gets 0, the start of 1970, and so sorts after the ones dated later than
// that.
double sortKey(const Ref<LDTurnBasedMatch>& match) {
    std::optional<SysDate> date = match->dateSortKey();
    return date ? date->secondsSince1970 : 0;
}

} // namespace

// The sort is stable, so matches with equal keys keep the order they came in. Keys 300, 0, 500, 0
// become 500, 300, 0, 0, with the two undated matches still in their first order.
void LDSortMatchesLatestFirst(std::vector<Ref<LDTurnBasedMatch>>& matches) {
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return sortKey(a) > sortKey(b); });
}

// The player map is made in the initialiser list because the sections built in the body already
// take it.
LDTurnBasedMatchesDataSource::LDTurnBasedMatchesDataSource()
    : _players(std::make_shared<LDTurnBasedPlayers>()) {
    _headerSection = make<LDGameDetailHeaderSection>();
    _headerSection->setGame(LDGame::currentGame());
    _invitationSection = matchSection("TURN_BASED_MATCHMAKER_SECTION_HEADER_CURRENT_INVITED",
                                      "TURN_BASED_MATCHMAKER_DECLINE", LDTurnBasedSectionStyle::invitations, _players);
    _yourTurnSection = matchSection("TURN_BASED_MATCHMAKER_SECTION_HEADER_CURRENT_YOUR_TURN",
                                    "TURN_BASED_MATCHMAKER_QUIT", LDTurnBasedSectionStyle::yourTurn, _players);
    _otherTurnSection = matchSection("TURN_BASED_MATCHMAKER_SECTION_HEADER_CURRENT_OTHER_TURN",
                                     "TURN_BASED_MATCHMAKER_QUIT", LDTurnBasedSectionStyle::theirTurn, _players);
    _finishedSection = matchSection("TURN_BASED_MATCHMAKER_SECTION_HEADER_FINISHED", "TURN_BASED_MATCHMAKER_REMOVE",
                                    LDTurnBasedSectionStyle::finished, _players);
    setHeaderSections({_headerSection});
    // After the single header section at index 0 these get the table indexes 1 to 4. The list
    // screen switches on those numbers when a row is deleted, so a new order here needs the same
    // change there.
    setContentSections({_invitationSection, _yourTurnSection, _otherTurnSection, _finishedSection});
}

LDTurnBasedMatchesDataSource::~LDTurnBasedMatchesDataSource() {
    LDUITheme::sharedTheme()->clearResourceCache();
}

// Counts what the sections hold, not the identifiers: once the first summaries are in, `matchIDs`
// may have five entries while this is still 0. The null checks are needed because the setters can
// take a section away.
std::int32_t LDTurnBasedMatchesDataSource::loadedMatchCount() const {
    std::size_t count = 0;
    for (const auto& section : {_invitationSection, _yourTurnSection, _otherTurnSection, _finishedSection})
        if (section)
            count += section->matches().size();
    return static_cast<std::int32_t>(count);
}

// A missing list is treated as an empty one, so passing nullopt simply empties the sections; the
// list screen's reset relies on that. Clearing first also keeps a match that has changed its group
// from being listed twice.
void LDTurnBasedMatchesDataSource::matchesLoadedWithCompletionHandler(const std::optional<Matches>& matches,
                                                                      std::function<void()> handler) {
    for (const auto& section : {_invitationSection, _yourTurnSection, _otherTurnSection, _finishedSection})
        if (section)
            section->matches().clear();
    std::optional<std::string> local = LDLocalPlayer::localPlayer()->playerID();
    auto put = [](const Ref<LDTurnBasedMatchesSection>& section, const Ref<LDTurnBasedMatch>& match) {
        if (section)
            section->matches().push_back(match);
    };
    for (const Ref<LDTurnBasedMatch>& match : matches.value_or(Matches{})) {
        if (!match)
            continue;
        switch (match->status()) {
        case LDTurnBasedMatchStatus::Open:
        case LDTurnBasedMatchStatus::Matching: {
            // A player who is done belongs under finished even while the others play on, so this
            // test comes before the one for whose turn it is.
            Ref<LDTurnBasedParticipant> mine = match->localPlayerParticipant();
            if (mine && mine->status() == LDTurnBasedParticipantStatus::Done) {
                put(_finishedSection, match);
                break;
            }
            Ref<LDTurnBasedParticipant> current = match->currentParticipant();
            std::optional<std::string> currentID = current ? current->playerID() : std::nullopt;
            // Testing `currentID` first keeps two missing identifiers from passing as a match. An
            // invitation is listed as one only when the local player is also the current
            // participant; if someone else is to move, or nobody is yet, the match goes under
            // their turn.
            if (currentID && currentID == local)
                put(current->status() == LDTurnBasedParticipantStatus::Invited ? _invitationSection : _yourTurnSection,
                    match);
            else
                put(_otherTurnSection, match);
            break;
        }
        case LDTurnBasedMatchStatus::Ended:
            put(_finishedSection, match);
            break;
        // A match with another status is logged and put in no section, so it is neither shown nor
        // counted.
        default:
            LD_LOG(LDLogBitError, "Unexpected match status encountered: %d", static_cast<int>(match->status()));
            break;
        }
    }
    for (const auto& section : {_invitationSection, _yourTurnSection, _otherTurnSection, _finishedSection})
        if (section)
            LDSortMatchesLatestFirst(section->matches());
    // The handler is copied before the call, so it stays valid even if the call sets a new one.
    if (std::function<void()> refilled = _sectionsRefilledHandler)
        refilled();
    if (handler)
        handler();
}

void LDTurnBasedMatchesDataSource::loadPlayersForMatchesWithCompletionHandler(const Matches& matches,
                                                                              std::function<void()> handler) {
    // A set, since the same player may sit in several matches and is named twice within one match
    // when it is their turn.
    std::set<std::string> wanted;
    auto want = [&](const Ref<LDTurnBasedParticipant>& participant) {
        // Players already in the map are skipped. One whose load failed never got in, so the next
        // load asks for them again.
        if (participant && participant->playerID() && !_players->count(*participant->playerID()))
            wanted.insert(*participant->playerID());
    };
    for (const Ref<LDTurnBasedMatch>& match : matches) {
        if (!match)
            continue;
        want(match->currentParticipant());
        for (const Ref<LDTurnBasedParticipant>& participant : match->participants())
            want(participant);
    }
    if (wanted.empty()) {
        // Queued rather than called here, so that the handler never runs inside this call, whether
        // or not there was something to load.
        SysQueue::main()->async([handler = std::move(handler)] {
            if (handler)
                handler();
        });
        return;
    }
    // The closure holds the map and not the data source, so the answer has a place to go even if
    // the data source is gone by then.
    std::shared_ptr<LDTurnBasedPlayers> players = _players;
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
        std::vector<std::string>(wanted.begin(), wanted.end()), 2,
        [players, handler = std::move(handler)](const std::optional<std::vector<Ref<LDPlayer>>>& loaded,
                                                const Ref<SysError>& error) {
            // An error is only logged: players that came with it are still stored, and the handler
            // runs without hearing of it.
            if (error)
                LD_LOG(LDLogBitError, "error:%@", error->description());
            for (const Ref<LDPlayer>& player : loaded.value_or(std::vector<Ref<LDPlayer>>{}))
                if (player && player->playerID())
                    (*players)[*player->playerID()] = player;
            SysQueue::main()->async([handler] {
                if (handler)
                    handler();
            });
        });
}

// A missing list leaves no identifiers, just as an empty one does. Matches without an identifier
// are skipped, as their details could not be asked for.
void LDTurnBasedMatchesDataSource::matchIDsLoaded(const std::optional<Matches>& matches) {
    std::vector<std::string> identifiers;
    for (const Ref<LDTurnBasedMatch>& match : matches.value_or(Matches{}))
        if (match && match->matchID())
            identifiers.push_back(*match->matchID());
    _matchIDs = std::move(identifiers);
}

void LDTurnBasedMatchesDataSource::loadMatchDetailsWithCompletionHandler(ErrorHandler handler) {
    std::string listed;
    for (const std::string& matchID : _matchIDs)
        listed += (listed.empty() ? "" : ", ") + matchID;
    LD_LOG(LDLogBitMatch, "getting  details for matchIDs = %@", "(" + listed + ")");
    // The strong reference keeps the data source alive until the service answers.
    Ref<LDTurnBasedMatchesDataSource> me = self<LDTurnBasedMatchesDataSource>();
    std::uint64_t asked = _changeNumber;
    LDTurnBasedMatch::loadTurnBasedMatchDetailsForMatchIDsLoadGameDataWithCompletionHandler(
        _matchIDs, false, [me, handler, asked](const std::optional<Matches>& matches, const Ref<SysError>& error) {
            // A stale answer leaves the sections and their rows as they are; only the error is
            // handed on.
            if (!me->isCurrent(asked)) {
                LD_LOG(LDLogBitMatch, "dropped match details asked before the list's last change");
                if (handler)
                    handler(error);
                return;
            }
            // The refill reloads the table at once, when some players may still be unknown. The
            // caller's handler waits for the player load, so a reload made there can show the
            // names.
            me->matchesLoadedWithCompletionHandler(matches, [me, handler, matches, error] {
                me->loadPlayersForMatchesWithCompletionHandler(matches.value_or(Matches{}), [handler, error] {
                    if (handler)
                        handler(error);
                });
            });
        });
}

void LDTurnBasedMatchesDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    // A sign-in under way ends with a notice, on which the screen asks again.
    if (LDLocalPlayer::localPlayer()->isAuthenticating())
        return;
    Ref<LDTurnBasedMatchesDataSource> me = self<LDTurnBasedMatchesDataSource>();
    std::uint64_t asked = _changeNumber;
    LDTurnBasedMatch::loadTurnBasedMatchSummaries(
        [me, handler, asked](const std::optional<Matches>& matches, const Ref<SysError>& error) {
            if (me->isCurrent(asked))
                me->matchIDsLoaded(matches);
            else
                LD_LOG(LDLogBitMatch, "dropped match summaries asked before the list's last change");
            if (handler)
                handler(error);
        });
}

// Both ends of a change raise the number. Say it is 0: the start makes it 1, and a load asked now
// notes 1 but is refused while the change runs. The end makes it 2, so that load stays stale, and
// only one asked at 2 counts.
void LDTurnBasedMatchesDataSource::changeWillBegin() {
    ++_changeNumber;
    ++_changesUnderWay;
}

void LDTurnBasedMatchesDataSource::changeDidEnd() {
    ++_changeNumber;
    // An end without a start must not take the count to -1, where `isCurrent` would refuse answers
    // although no change is running.
    if (_changesUnderWay > 0)
        --_changesUnderWay;
}

void LDTurnBasedMatchesDataSource::tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&,
                                                                          const Ref<LDBackgroundView>& statusView) {
    // The loading sign shows only while there are no rows, so a refresh of a filled list leaves it
    // in view.
    if (statusView)
        statusView->setLoading(loadedMatchCount() == 0);
}

void LDTurnBasedMatchesDataSource::tableViewUpdateStatusViewAfterLoadingWithError(
    const Ref<LDTableView>& table, const Ref<LDBackgroundView>& statusView, const Ref<SysError>& error) {
    if (!statusView)
        return;
    // With no matches the status says so, and the line below carries the error if there is one.
    // With rows on show the status is cleared and an error does not appear here.
    if (loadedMatchCount() == 0) {
        statusView->setStatus(LDLocalizedString("TURN_BASED_NO_TURNS_STATUS"));
        if (error)
            statusView->setInfoWithError(error);
        else
            statusView->setInfo(LDLocalizedString("TURN_BASED_NO_TURNS_INFO"));
        statusView->setLoading(false);
    } else {
        statusView->setLoading(false);
        statusView->clearStatus();
        if (table)
            table->reloadData();
    }
}

std::string LDTurnBasedMatchesDataSource::description() const {
    auto text = [](const Ref<LDTurnBasedMatchesSection>& section) {
        return section ? section->description() : std::string("(null)");
    };
    return SysFormat("<%@ %lx\ninvitationSection:%@yourTurnSection:%@otherTurnSection:%@finishedSection: %@",
                     className(), reinterpret_cast<std::uintptr_t>(this), text(_invitationSection),
                     text(_yourTurnSection), text(_otherTurnSection), text(_finishedSection));
}

} // namespace ludora
