/*
 * Feeds the friend picker's table from one list of friends, held in full in `_friends`, while
 * `visibleItems` holds the rows on show. The row count, the items and the lookup by identifier
 * read only the visible items, so a search changes them together. `setFriends` alone leaves the
 * rows as they were; `showAllFriends` or `filterWithSearchText` has to follow it. A tap is first
 * allowed or refused by `tableViewWillSelectIndexPath`; ticking the friend is left to whoever
 * handles `didSelectPlayer`, which must report the new count through `setNumSelected`.
 */
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableView.h"

#include <limits>

namespace ludora {

namespace {

// Copies the references, not the players, so a tick set through `_friends` shows in the visible
// items too.
std::vector<Ref<SysObject>> asItems(const std::vector<Ref<LDPlayer>>& players) {
    return {players.begin(), players.end()};
}

} // namespace

LDFriendPickerListSection::LDFriendPickerListSection() {
    setAction(&didSelectPlayer);
    // One show-more reveals every friend left.
    setShowMoreItemCount(std::numeric_limits<std::int32_t>::max());
}

void LDFriendPickerListSection::showAllFriends() {
    setVisibleItems(asItems(_friends));
    _filtered = false;
}

// The sign is tested before the cast, as -1 would turn into a huge `size_t`. An index out of range
// gives null.
Ref<LDPlayer> LDFriendPickerListSection::friendAt(int index) const {
    const auto& items = visibleItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    return std::dynamic_pointer_cast<LDPlayer>(items[static_cast<std::size_t>(index)]);
}

int LDFriendPickerListSection::sectionItemCountInTableView(const Ref<LDTableView>&) {
    return static_cast<int>(visibleItems().size());
}

Ref<SysObject> LDFriendPickerListSection::tableViewItemAtIndex(const Ref<LDTableView>&, int index) {
    return friendAt(index);
}

// The index counts visible rows, not `_friends`: a friend the search has left out gives `noItem`.
int LDFriendPickerListSection::tableViewIndexOfItemForPlayerID(const Ref<LDTableView>&, const std::string& playerID) {
    const auto& items = visibleItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto player = std::dynamic_pointer_cast<LDPlayer>(items[i]); player && player->playerID() == playerID)
            return static_cast<int>(i);
    return noItem;
}

Ref<SysView> LDFriendPickerListSection::tableViewPrepareContentsForItem(const Ref<LDTableView>&,
                                                                        const Ref<SysView>& contents,
                                                                        const Ref<SysObject>& item) {
    auto player = std::dynamic_pointer_cast<LDPlayer>(item);
    if (!player)
        return contents;
    // Contents of another class, or none, are replaced by a new row; otherwise the row is reused
    // and still carries its last player's values.
    auto row = std::dynamic_pointer_cast<LDFriendPickerCellContents>(contents);
    if (!row)
        row = LDFriendPickerCellContents::friendPickerContentView();
    row->setPlayer(player);
    // Search results name the alias too, since the search matched on it; a row reused for the
    // whole list shows it no longer.
    row->setShowAlias(_filtered);
    if (_ranks) {
        row->setShouldShowRank(true);
        // A player without an identifier or without an entry gets `nullopt`, which also wipes the
        // rank a reused row had from its last player.
        auto rank = player->playerID() ? _ranks->find(*player->playerID()) : _ranks->end();
        row->setRankString(rank != _ranks->end() ? std::optional<std::string>(rank->second) : std::nullopt);
    }
    row->setShowsSelectionIcon(true);
    row->setInviteStatus(player->inviteStatus());
    row->updateLines();
    row->refreshExpensiveContent();
    row->setNeedsDisplay();
    return row;
}

std::optional<SysIndexPath> LDFriendPickerListSection::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                                    const SysIndexPath& path) {
    auto player = std::dynamic_pointer_cast<LDPlayer>(tableViewObjectForIndexPath(table, path));
    if (!player)
        return std::nullopt;
    // A ticked friend passes even at the limit, or it could never be unticked. A negative
    // `_maxPlayers` means no limit. With a limit of 3, an unticked friend passes while 2 are
    // ticked; with 3 ticked the tap is refused with the alert.
    std::int32_t status = player->inviteStatus();
    if (status == 1)
        return path;
    if (status == 0 && (_numSelected < _maxPlayers || _maxPlayers < 0))
        return path;
    if (_numSelected < _maxPlayers)
        return std::nullopt; // not pickable: no word
    auto alert = make<SysAlertView>(LDLocalizedString("YOU_HAVE_SELECTED_MAXIMUM_NUMBER_OF_PLAYERS"), std::nullopt,
                                    WeakRef<SysAlertViewDelegate>(), LDLocalizedString("OK_BUTTON"));
    alert->show();
    return std::nullopt;
}

void LDFriendPickerListSection::filterWithSearchText(const std::string& text) {
    if (text.empty()) {
        showAllFriends();
        return;
    }
    auto passes = LDTableHeaderSearchController::playerNamePredicateForSearchText(text);
    std::vector<Ref<SysObject>> found;
    for (const auto& player : _friends)
        if (passes(player))
            found.push_back(player);
    // The same result keeps the list as it is.
    if (!_filtered || found != visibleItems())
        setVisibleItems(std::move(found));
    // Set only after the comparison, which needs to know whether the items on show came from a
    // search.
    _filtered = true;
}

} // namespace ludora
