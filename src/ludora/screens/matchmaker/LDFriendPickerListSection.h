#pragma once

#include "ludora/tables/LDTitledTableSection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ludora {

class LDPlayer;

/// Sent up the responder chain with the friend whose row was tapped.
inline const SysAction<Ref<SysObject>> didSelectPlayer{"didSelectPlayer:"};

/// Rank texts by player identifier, shared between a screen and its sections.
using LDRankTexts = std::map<std::string, std::string>;

/// The one list of the friend picker: every pickable friend, or those a search leaves. A tick is the
/// friend's own `inviteStatus` (1 ticked, 0 not, anything else not pickable).
class LDFriendPickerListSection : public LDTitledTableSection {
public:
    LDFriendPickerListSection();

    const std::vector<Ref<LDPlayer>>& friends() const { return _friends; }
    void setFriends(std::vector<Ref<LDPlayer>> friends) { _friends = std::move(friends); }
    const std::shared_ptr<LDRankTexts>& ranks() const { return _ranks; }
    void setRanks(std::shared_ptr<LDRankTexts> ranks) { _ranks = std::move(ranks); }
    std::int32_t maxPlayers() const { return _maxPlayers; }
    void setMaxPlayers(std::int32_t count) { _maxPlayers = count; }
    std::int32_t numSelected() const { return _numSelected; }
    void setNumSelected(std::int32_t count) { _numSelected = count; }
    /// Whether the visible items are a search's result rather than the whole list.
    bool isFiltered() const { return _filtered; }
    /// Shows every friend again.
    void showAllFriends();

    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                             const SysIndexPath& path) override;
    void filterWithSearchText(const std::string& text) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 15; }
    double sectionFooterHeightInTableView(const Ref<LDTableView>&) override { return 5; }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "LDFriendPickerCell"; }
    int sectionItemCountInTableView(const Ref<LDTableView>& table) override;
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>& table, int index) override;
    int tableViewIndexOfItemForPlayerID(const Ref<LDTableView>& table, const std::string& playerID);

private:
    Ref<LDPlayer> friendAt(int index) const;

    std::vector<Ref<LDPlayer>> _friends;
    std::shared_ptr<LDRankTexts> _ranks;
    std::int32_t _maxPlayers = 0;
    std::int32_t _numSelected = 0;
    bool _filtered = false;
};

} // namespace ludora
