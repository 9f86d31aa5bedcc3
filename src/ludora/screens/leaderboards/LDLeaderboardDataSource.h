#pragma once

#include "ludora/players/LDLeaderboardQuery.h"
#include "ludora/screens/leaderboards/LDLeaderboardSection.h"
#include "ludora/tables/LDSearchableSectionDataSource.h"
#include "ludora/tables/LDSectionArrayDataSource.h"

#include <optional>
#include <string>

namespace ludora {

class LDGame;
class LDGameDetailHeaderSection;
class LDLeaderboardControlSection;
class LDLeaderboardDelegate;
class LDPlayer;

/// The sections of the leaderboard table: the game's detail header (inside a
/// game), the time-scope ribbon, then the friends' and everybody's scores. It
/// keeps the screen's settings and hands each change to the scores sections,
/// refreshes every section together, and hides the ribbon's section while the
/// navigation bar carries the scope control.
class LDLeaderboardDataSource : public LDSectionArrayDataSource, public LDLeaderboardTimeScopeSource {
public:
    LDLeaderboardDataSource();
    void didConstruct() override;

    const Ref<LDLeaderboardSection>& globalSection() const { return _globalSection; }
    void setGlobalSection(Ref<LDLeaderboardSection> section) { _globalSection = std::move(section); }
    const Ref<LDLeaderboardSection>& friendSection() const { return _friendSection; }
    void setFriendSection(Ref<LDLeaderboardSection> section) { _friendSection = std::move(section); }
    const Ref<LDLeaderboardControlSection>& controlSection() const { return _controlSection; }
    void setControlSection(Ref<LDLeaderboardControlSection> section) { _controlSection = std::move(section); }
    const Ref<LDGameDetailHeaderSection>& gameDetailHeaderSection() const { return _gameDetailHeaderSection; }
    void setGameDetailHeaderSection(Ref<LDGameDetailHeaderSection> section) {
        _gameDetailHeaderSection = std::move(section);
    }

    // The settings, each handed to the scores sections when it changes.
    const std::optional<std::string>& categoryID() const { return _categoryID; }
    void setCategoryID(std::optional<std::string> categoryID);
    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game);
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player);
    bool allowsFriendSelection() const { return _allowsFriendSelection; }
    void setAllowsFriendSelection(bool allows);
    LDLeaderboardTimeScope timeScope() const override { return _timeScope; }
    /// A new scope goes to the scores sections; the ribbon is brought to the
    /// scope in any case.
    void setTimeScope(LDLeaderboardTimeScope scope);

    /// Whether the game's detail header is among the header sections; inside the
    /// service's own application it is not.
    bool showRatingControl() const { return _showRatingControl; }
    void setShowRatingControl(bool show) { _showRatingControl = show; }
    /// Set once the first refresh has completed.
    bool loaded() const { return _loaded; }
    void setLoaded(bool loaded) { _loaded = loaded; }

    /// Makes the sections anew from the settings.
    void prepareSections();
    /// Hiding keeps every section but the ribbon's.
    bool showControlSection() const;
    void setShowControlSection(bool show);

    /// Given to both scores sections, which hand it to their leaderboards.
    void setLeaderboardDelegate(const std::weak_ptr<LDLeaderboardDelegate>& delegate);
    void setLoadingState(int state);
    /// The show-more row of the scores section that owns the leaderboard shows
    /// its state.
    void tableViewUpdateStatusForLeaderboard(const Ref<LDTableView>& table, const Ref<LDLeaderboard>& leaderboard);
    /// Lets go of the scores sections' older pages.
    void purgeCachedData();

    /// Refreshes every section with one completion, which gets the error of the
    /// last to finish.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// The status area stops loading and shows nothing: the scores sections'
    /// header rows tell the state.
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>& table,
                                                        const Ref<LDBackgroundView>& statusView,
                                                        const Ref<SysError>& error) override;

    // The name search's state; only the friends section is searched.
    const LDSearchableSectionDataSource::Items& items() const { return _items; }
    void setItems(LDSearchableSectionDataSource::Items items) { _items = std::move(items); }
    const LDSearchableSectionDataSource::Items& visibleItems() const { return _visibleItems; }
    void setVisibleItems(LDSearchableSectionDataSource::Items items) { _visibleItems = std::move(items); }
    const Sections& searchableSections() const { return _searchableSections; }
    void setSearchableSections(Sections sections) { _searchableSections = std::move(sections); }
    const std::vector<LDSearchableSectionDataSource::SortDescriptor>& sortDescriptors() const {
        return _sortDescriptors;
    }
    void setSortDescriptors(std::vector<LDSearchableSectionDataSource::SortDescriptor> descriptors) {
        _sortDescriptors = std::move(descriptors);
    }
    const LDSearchableSectionDataSource::Predicate& filterPredicate() const { return _filterPredicate; }
    void setFilterPredicate(LDSearchableSectionDataSource::Predicate predicate) {
        _filterPredicate = std::move(predicate);
    }

private:
    std::vector<Ref<LDLeaderboardSection>> scoresSections() const;

    Ref<LDLeaderboardSection> _globalSection;
    Ref<LDLeaderboardSection> _friendSection;
    Ref<LDLeaderboardControlSection> _controlSection;
    std::optional<std::string> _categoryID;
    Ref<LDPlayer> _player;
    Ref<LDGame> _game;
    Ref<LDGameDetailHeaderSection> _gameDetailHeaderSection;
    LDLeaderboardTimeScope _timeScope = LDLeaderboardTimeScope::Today;
    bool _allowsFriendSelection = false;
    bool _showRatingControl = false;
    bool _loaded = false;
    LDSearchableSectionDataSource::Items _items;
    LDSearchableSectionDataSource::Items _visibleItems;
    Sections _searchableSections;
    std::vector<LDSearchableSectionDataSource::SortDescriptor> _sortDescriptors;
    LDSearchableSectionDataSource::Predicate _filterPredicate;
};

} // namespace ludora
