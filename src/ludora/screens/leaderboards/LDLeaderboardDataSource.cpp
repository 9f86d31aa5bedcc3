/*
 * Builds the leaderboard table's sections, keeps the screen's settings and passes changes on to
 * the sections that show scores. prepareSections makes the sections and seeds them with the stored
 * settings; after that each settings setter stores a changed value and forwards it through
 * scoresSections. The visibility methods work by naming a set of visible sections, where no set
 * means that nothing is hidden. A refresh fans out to the sections and gathers their answers in
 * one shared countdown before it calls the handler.
 */
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"

#include "ludora/players/LDGame.h"
#include "ludora/screens/leaderboards/LDFriendLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDGlobalLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"

#include <algorithm>

namespace ludora {

// prepareSections reads this flag when it puts the header together, so setShowRatingControl takes
// effect the next time the sections are prepared.
LDLeaderboardDataSource::LDLeaderboardDataSource()
    : _showRatingControl(!LDGame::isArenet()) {}

void LDLeaderboardDataSource::didConstruct() {
    LDSectionArrayDataSource::didConstruct();
    prepareSections();
}

// Picks the scores sections out of the content sections by type. The list comes from
// contentSections(), not from _friendSection and _globalSection, so replacing one of those members
// does not change who receives the settings.
std::vector<Ref<LDLeaderboardSection>> LDLeaderboardDataSource::scoresSections() const {
    std::vector<Ref<LDLeaderboardSection>> sections;
    for (const Ref<LDTableSection>& section : contentSections())
        if (auto scores = std::dynamic_pointer_cast<LDLeaderboardSection>(section))
            sections.push_back(std::move(scores));
    return sections;
}

void LDLeaderboardDataSource::setCategoryID(std::optional<std::string> categoryID) {
    if (categoryID == _categoryID)
        return;
    _categoryID = std::move(categoryID);
    for (const Ref<LDLeaderboardSection>& section : scoresSections())
        section->setCategoryID(_categoryID);
}

// Games are compared by reference: a different LDGame object counts as a change even if it
// describes the same game.
void LDLeaderboardDataSource::setGame(Ref<LDGame> game) {
    if (game == _game)
        return;
    _game = std::move(game);
    for (const Ref<LDLeaderboardSection>& section : scoresSections())
        section->setGame(_game);
}

void LDLeaderboardDataSource::setPlayer(Ref<LDPlayer> player) {
    if (player == _player)
        return;
    _player = std::move(player);
    for (const Ref<LDLeaderboardSection>& section : scoresSections())
        section->setPlayer(_player);
}

void LDLeaderboardDataSource::setAllowsFriendSelection(bool allows) {
    if (allows == _allowsFriendSelection)
        return;
    _allowsFriendSelection = allows;
    for (const Ref<LDLeaderboardSection>& section : scoresSections())
        section->setAllowsFriendSelection(allows);
}

void LDLeaderboardDataSource::setTimeScope(LDLeaderboardTimeScope scope) {
    if (scope != _timeScope) {
        _timeScope = scope;
        for (const Ref<LDLeaderboardSection>& section : scoresSections())
            section->setTimeScope(scope);
    }
    // Checked even when _timeScope is unchanged, because the ribbon keeps its own selection. If
    // _timeScope is Today and the ribbon stands on another scope, setTimeScope(Today) leaves the
    // scores alone and only moves the ribbon back.
    if (_controlSection && _controlSection->timeScope() != scope)
        _controlSection->setTimeScope(scope);
}

void LDLeaderboardDataSource::prepareSections() {
    auto control = make<LDLeaderboardControlSection>();
    Ref<LDLeaderboardSection> friends = make<LDFriendLeaderboardSection>(nullptr);
    Ref<LDLeaderboardSection> global = make<LDGlobalLeaderboardSection>(nullptr);
    control->setTimeScope(_timeScope);
    // New sections need the stored settings here, since the setters forward only later changes.
    // The leaderboard delegate and the loading state are not stored in this class, so they have to
    // be given again after the sections are made anew.
    for (const Ref<LDLeaderboardSection>& section : {friends, global}) {
        section->setTimeScope(_timeScope);
        section->setCategoryID(_categoryID);
        section->setPlayer(_player);
        section->setGame(_game);
        section->setUsesTopCapTitle(false);
        section->setAllowsFriendSelection(_allowsFriendSelection);
    }
    friends->setPlayerScope(LDLeaderboardPlayerScope::FriendsOnly);
    global->setPlayerScope(LDLeaderboardPlayerScope::Global);
    _friendSection = friends;
    _globalSection = global;
    _controlSection = control;
    if (_showRatingControl) {
        // Unlike the other sections, the detail header is kept when the sections are prepared
        // again; only its game is brought up to date.
        if (!_gameDetailHeaderSection)
            _gameDetailHeaderSection = make<LDGameDetailHeaderSection>();
        _gameDetailHeaderSection->setGame(_game);
        setHeaderSections({_gameDetailHeaderSection, control});
    } else {
        setHeaderSections({control});
    }
    setContentSections({friends, global});
    _searchableSections = {friends};
}

bool LDLeaderboardDataSource::showControlSection() const {
    std::optional<SectionSet> visible = visibleSections();
    return !visible || visible->contains(_controlSection);
}

void LDLeaderboardDataSource::setShowControlSection(bool show) {
    if (show) {
        setVisibleSections(std::nullopt);
        return;
    }
    // Starts from the two scores sections and adds each header section except the ribbon's, so the
    // game's detail header stays visible when there is one.
    SectionSet visible{_friendSection, _globalSection};
    for (const Ref<LDTableSection>& section : headerSections())
        if (section != _controlSection)
            visible.insert(section);
    setVisibleSections(std::move(visible));
}

void LDLeaderboardDataSource::setLeaderboardDelegate(const std::weak_ptr<LDLeaderboardDelegate>& delegate) {
    for (const Ref<LDLeaderboardSection>& section : {_friendSection, _globalSection})
        if (section)
            section->setLeaderboardDelegate(delegate);
}

void LDLeaderboardDataSource::setLoadingState(int state) {
    for (const Ref<LDLeaderboardSection>& section : {_friendSection, _globalSection})
        if (section)
            section->setLoadingState(state);
}

void LDLeaderboardDataSource::tableViewUpdateStatusForLeaderboard(const Ref<LDTableView>& table,
                                                                  const Ref<LDLeaderboard>& leaderboard) {
    // Ownership is decided by object identity, not by equal category or scope. A leaderboard that
    // neither section holds leaves the table untouched.
    auto owns = [&](const Ref<LDLeaderboardSection>& section) {
        if (!section)
            return false;
        const auto& boards = section->leaderboards();
        return std::any_of(boards.begin(), boards.end(),
                           [&](const Ref<LDSparseLeaderboard>& board) { return board == leaderboard; });
    };
    if (owns(_globalSection))
        _globalSection->updateStatusViewInTableView(table);
    else if (owns(_friendSection))
        _friendSection->updateStatusViewInTableView(table);
}

void LDLeaderboardDataSource::purgeCachedData() {
    for (const Ref<LDLeaderboardSection>& section : scoresSections())
        section->purgeCachedData();
}

void LDLeaderboardDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    if (contentSections().empty())
        prepareSections();
    // A copy, so the countdown and the loop below work on the same sections even if a completion
    // changes the section list.
    Sections all = sections();
    struct Countdown {
        std::size_t pending;
        ErrorHandler handler;
    };
    auto countdown = std::make_shared<Countdown>(Countdown{all.size(), std::move(handler)});
    Ref<LDLeaderboardDataSource> me = self<LDLeaderboardDataSource>();
    // With three sections, pending goes 3, 2, 1, 0 and only the third answer reaches the handler.
    // The flag is set first, so the handler already sees loaded() as true. Capturing me keeps the
    // data source alive until the sections have answered.
    auto finish = [me, countdown](const Ref<SysError>& error) {
        if (countdown->pending == 0 || --countdown->pending > 0)
            return;
        me->_loaded = true;
        if (ErrorHandler done = std::move(countdown->handler))
            done(error);
    };
    if (all.empty()) {
        finish(nullptr);
        return;
    }
    for (const Ref<LDTableSection>& section : all)
        section->refreshDataWithCompletionHandlerAndError(finish);
}

void LDLeaderboardDataSource::tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>&,
                                                                             const Ref<LDBackgroundView>& statusView,
                                                                             const Ref<SysError>&) {
    if (!statusView)
        return;
    statusView->setLoading(false);
    statusView->clearStatus();
}

} // namespace ludora
