#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/screens/turnbased/LDTurnBasedPlayers.h"
#include "ludora/tables/LDTableSection.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDTurnBasedMatch;
class LDTurnBasedMatchesSection;

/// Sent up the chain from the table when a match's row is selected; the list screen answers it.
inline const SysAction<Ref<LDTurnBasedMatch>> didSelectMatch{"didSelectMatch:"};
/// Sent up the chain from the table when a row's swipe-to-delete is confirmed: the table, the match, its
/// path and the section it was in.
inline const SysAction<Ref<LDTableView>, Ref<LDTurnBasedMatch>, SysIndexPath, Ref<LDTurnBasedMatchesSection>>
    tableViewDidDeleteMatchWithIndexPathFromSection{"tableView:didDeleteMatch:withIndexPath:fromSection:"};

/// One group of a turn-based match list (invitations, your turn, their turn or finished): its matches in
/// the order shown, a header while it has any, and a swipe that hands the match to the screen.
class LDTurnBasedMatchesSection : public SysObject, public LDTableSection {
public:
    static constexpr const char* reuseIdentifier = "LDTurnBasedMatchesSection";

    std::vector<Ref<LDTurnBasedMatch>>& matches() { return _matches; }
    const std::vector<Ref<LDTurnBasedMatch>>& matches() const { return _matches; }
    void setMatches(std::vector<Ref<LDTurnBasedMatch>> matches) { _matches = std::move(matches); }
    const std::optional<std::string>& sectionTitle() const { return _sectionTitle; }
    void setSectionTitle(std::optional<std::string> title) { _sectionTitle = std::move(title); }
    const std::optional<std::string>& deleteConfirmTitle() const { return _deleteConfirmTitle; }
    void setDeleteConfirmTitle(std::optional<std::string> title) { _deleteConfirmTitle = std::move(title); }
    const std::shared_ptr<LDTurnBasedPlayers>& players() const { return _players; }
    void setPlayers(std::shared_ptr<LDTurnBasedPlayers> players) { _players = std::move(players); }
    std::int32_t sectionStyle() const { return _sectionStyle; }
    void setSectionStyle(std::int32_t style) { _sectionStyle = style; }

    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> swipeDeleteConfirmTitleInTableView(const Ref<LDTableView>&) override {
        return _deleteConfirmTitle;
    }
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return static_cast<int>(_matches.size()); }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return reuseIdentifier; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 61.0; }
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    bool answersSwipeToDelete() const override { return true; }
    void tableViewDidSwipeToDeleteRow(const Ref<LDTableView>& table, const SysIndexPath& path) override;

    std::string description() const override;

private:
    Ref<LDTurnBasedMatch> matchAt(const SysIndexPath& path) const;

    std::vector<Ref<LDTurnBasedMatch>> _matches;
    std::optional<std::string> _sectionTitle;
    std::optional<std::string> _deleteConfirmTitle;
    std::shared_ptr<LDTurnBasedPlayers> _players;
    std::int32_t _sectionStyle = 0;
};

} // namespace ludora
