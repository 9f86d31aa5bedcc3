/*
 * Picks the entries of a player and friends out of a board, and turns an entry and its rank into a
 * score record. amongFriends sorts its list because rankIn simply counts positions in it. score
 * takes the rank as given, so the caller decides whether it is overall or among friends.
 */
#include "ArenetStandings.h"

#include "ArenetRecords.h"
#include "ArenetService.h"

namespace ludora::arenet {

std::vector<ArenetBoardEntry> ArenetStandings::amongFriends(ArenetService& service, const ArenetBoard& board,
                                                            std::int64_t account) {
    std::vector<ArenetBoardEntry> entries;
    auto members = ArenetRecords::friendsOf(service, account);
    members.push_back(account);
    for (std::int64_t member : members)
        if (const ArenetBoardEntry* entry = board.find(member))
            entries.push_back(*entry);
    board.sort(entries);
    return entries;
}

std::size_t ArenetStandings::rankIn(const std::vector<ArenetBoardEntry>& entries, std::int64_t account) {
    // With accounts 7, 4, 9 in that order, account 9 is found at i = 2 and ranks 3; equal values
    // still get different ranks.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].account == account)
            return i + 1;
    return 0;
}

Ref<LDScoreInternal> ArenetStandings::score(ArenetService& service, const ArenetGame& game,
                                            const ArenetLeaderboard* leaderboard, const ArenetBoardEntry& entry,
                                            std::size_t rank) {
    auto record = LDScoreInternal::internalRepresentation();
    record->playerID = service.playerIDOf(entry.account);
    if (leaderboard)
        record->category = leaderboard->id;
    record->rank = static_cast<std::uint32_t>(rank);
    record->value = entry.value;
    // The overall board shows its sums in the format of the boards that make it.
    const ArenetLeaderboard* format = leaderboard;
    // The first aggregate board in the game's order supplies the format; without one, the plain
    // number is shown.
    if (!format)
        for (const auto& board : game.leaderboards)
            if (board.aggregate && !format)
                format = &board;
    record->formattedValue = format ? format->formatValue(entry.value) : std::to_string(entry.value);
    record->date = SysDate{entry.date};
    record->context = entry.context;
    return record;
}

} // namespace ludora::arenet
