/*
 * Puts a friends-only board and a global board for the same category and time scope next to each
 * other. Preparation hands both to the base class as named boards and again as a list, friends
 * first. Drawing is left to the base class too; the override only decides whether it gets the item
 * or none.
 */
#include "ludora/screens/leaderboards/LDDualLeaderboardSection.h"

#include "ludora/players/LDPlayerIdentity.h"

namespace ludora {

void LDDualLeaderboardSection::prepareLeaderboards() {
    auto friends = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::FriendsOnly));
    auto everybody = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::Global));
    setFriendLeaderboard(friends);
    setGlobalLeaderboard(everybody);
    setLeaderboards({friends, everybody});
}

int LDDualLeaderboardSection::numberOfContentColumnsInTableView(const Ref<LDTableView>&) {
    return 2;
}

Ref<SysView> LDDualLeaderboardSection::tableViewPrepareContentsForItemColumn(const Ref<LDTableView>& table,
                                                                             const Ref<SysView>& contents,
                                                                             const Ref<SysObject>& item, int column) {
    auto score = std::dynamic_pointer_cast<LDScore>(item);
    std::optional<std::string> local = LDLocalPlayerIdentifier();
    // With one item in the column and that item the local player's score, the base class gets
    // null; with two or more, the same score goes through. An item that is no LDScore also goes
    // through unchanged.
    if (sectionItemCountInTableViewColumn(table, column) < 2 && score && local && score->playerID() == local)
        return LDLeaderboardSection::tableViewPrepareContentsForItemColumn(table, contents, nullptr, column);
    return LDLeaderboardSection::tableViewPrepareContentsForItemColumn(table, contents, item, column);
}

} // namespace ludora
