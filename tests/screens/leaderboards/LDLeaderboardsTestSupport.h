#pragma once

// Pieces shared by the leaderboard section tests: scores, pages, and a table that answers from one section.

#include "screens/leaderboards/LDLeaderboardsFixture.h"

#include "ludora/screens/leaderboards/LDLeaderboardSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"

namespace ludora {

inline Ref<LDScore> LDTestScore(std::uint32_t rank, std::string playerID) {
    auto record = LDScoreInternal::internalRepresentation();
    record->rank = rank;
    record->playerID = std::move(playerID);
    return make<LDScore>(record);
}

/// The scores of ranks `first` to `last`; the local player's at `localRank`.
inline std::vector<Ref<LDScore>> LDTestPage(std::uint32_t first, std::uint32_t last, std::uint32_t localRank = 0) {
    std::vector<Ref<LDScore>> scores;
    for (std::uint32_t rank = first; rank <= last; ++rank)
        scores.push_back(LDTestScore(rank, rank == localRank ? LDBoardsLocalPlayerID : LDRankedPlayerID(rank)));
    return scores;
}

/// A leaderboard that has loaded ranks `first` to `last` of `ranked` players, with the local player at `localRank`.
inline Ref<LDSparseLeaderboard> LDTestLeaderboard(std::uint32_t ranked, std::uint32_t last, std::uint32_t localRank,
                                                  LDLeaderboardPlayerScope scope = LDLeaderboardPlayerScope::Global) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    auto leaderboard = make<LDSparseLeaderboard>(make<LDGame>(record));
    leaderboard->setPlayerScope(scope);
    std::vector<Ref<LDScore>> page = LDTestPage(1, std::min(last, ranked), localRank);
    leaderboard->setScores(page);
    leaderboard->swapScores();
    leaderboard->setMaxRange(ranked);
    if (localRank)
        leaderboard->setLocalPlayerScore(LDTestScore(localRank, LDBoardsLocalPlayerID));
    return leaderboard;
}

/// Answers a host table from one leaderboard section, with the section's own cells, and tells the section
/// the time scope that the screen shows.
class LDOneSectionSource : public SysTableViewDataSource,
                           public LDTableViewControllerDataSource,
                           public LDLeaderboardTimeScopeSource {
public:
    explicit LDOneSectionSource(Ref<LDLeaderboardSection> section)
        : section(std::move(section)) {}

    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t) override {
        return std::size_t(section->sectionRowCountInTableView(std::dynamic_pointer_cast<LDTableView>(table)));
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        if (Ref<LDTableViewCell> cell =
                section->tableViewCellForRowAtIndexPath(std::dynamic_pointer_cast<LDTableView>(table), path))
            return cell;
        return make<LDTableViewCell>("row");
    }
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return 1; }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int) override { return section; }
    LDLeaderboardTimeScope timeScope() const override { return scope; }

    Ref<LDLeaderboardSection> section;
    LDLeaderboardTimeScope scope = LDLeaderboardTimeScope::AllTime;
};

} // namespace ludora
