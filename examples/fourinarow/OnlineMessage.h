#pragma once

// The messages of a game online, sent as the match's game data. Each one is a few bytes: the game's
// mark and version (as in MatchData.h), a letter for its kind, then what that kind carries. The other
// player's device wrote them, so they are read with care: anything malformed is refused with a
// sentence for the player, and none of it reaches the board.

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <string>

namespace fourinarow {

namespace OnlineMessage {

enum class Kind : std::uint8_t {
    /// The first message of each side: its half of the toss that decides who starts.
    hello = 'H',
    /// A disc: its column, and how many discs the board held before it.
    move = 'M',
    /// The player leaves a game that is not over.
    leave = 'L',
};

struct Message {
    Kind kind = Kind::leave;
    /// The toss of a hello, the column of a move.
    int value = 0;
    /// How many discs the board held before the move.
    int discsBefore = 0;
    /// Why the bytes could not be read; empty when they were.
    std::string problem;

    bool ok() const { return problem.empty(); }
};

ludora::SysData hello(std::uint8_t toss);
ludora::SysData move(int column, int discsBefore);
ludora::SysData leave();

Message decode(const ludora::SysData& data);

/// Whether the side of `localID` starts, from both sides' tosses. Both devices work it out from the same
/// two tosses and identifiers, so they agree; neither side can choose the outcome alone.
bool localStarts(std::uint8_t localToss, std::uint8_t remoteToss, const std::string& localID,
                 const std::string& remoteID);

} // namespace OnlineMessage

} // namespace fourinarow
