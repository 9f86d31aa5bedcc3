// The match data of a game by turns. It is versioned so that a later game can add to it and still
// tell an older one plainly that it cannot read the match.

#include "MatchData.h"

namespace fourinarow::MatchData {

namespace {

// The two mark bytes, the version and the count; the moves start at this offset.
constexpr std::size_t headerSize = 4;

// Starts from a fresh result, so a refusal carries no columns and an untouched board, even when
// some moves were already replayed.
Moves refused(std::string problem) {
    Moves moves;
    moves.problem = std::move(problem);
    return moves;
}

} // namespace

ludora::SysData encode(const std::vector<int>& columns) {
    // The count has to fit one byte, and `decode` refuses more moves than the board has cells.
    // Columns 3, 3, 4 become '4', 'R', 1, 3, 3, 3, 4.
    std::vector<std::uint8_t> bytes{mark[0], mark[1], currentVersion, static_cast<std::uint8_t>(columns.size())};
    for (int column : columns)
        bytes.push_back(static_cast<std::uint8_t>(column));
    return ludora::SysData(std::move(bytes));
}

Moves decode(const std::optional<ludora::SysData>& data) {
    if (!data || data->empty())
        return {};
    const std::vector<std::uint8_t>& bytes = data->bytes;
    // This must come before the header bytes are indexed below.
    if (bytes.size() < headerSize)
        return refused("The match's moves are cut short.");
    if (bytes[0] != mark[0] || bytes[1] != mark[1])
        return refused("This match is not a game of four in a row.");
    if (bytes[2] > currentVersion)
        return refused("This match was saved by a newer version of the game. Update the game to play it.");
    // With the current version at 1, only 0 gets here.
    if (bytes[2] != currentVersion)
        return refused("This match was saved in a form the game does not know.");
    std::size_t count = bytes[3];
    if (count > std::size_t(Board::columns * Board::rows))
        return refused("The match has more moves than the board has cells.");
    if (bytes.size() < headerSize + count)
        return refused("The match's moves are cut short.");
    // The length must match exactly: a count of 3 takes 7 bytes, no more and no fewer.
    if (bytes.size() > headerSize + count)
        return refused("The match's data goes on after its last move.");
    Moves moves;
    for (std::size_t i = 0; i < count; ++i) {
        int column = bytes[headerSize + i];
        // Replaying in order lets the board itself judge each move against those before it.
        if (!moves.board.drop(column))
            return refused("Move " + std::to_string(i + 1) + " of the match is not a legal move.");
        moves.columns.push_back(column);
    }
    return moves;
}

} // namespace fourinarow::MatchData
