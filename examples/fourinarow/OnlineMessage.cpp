/*
 * Builds and reads the bytes of an online game's messages. Each builder puts the same four-byte
 * header before a body of zero to two bytes; decode checks header, exact length and a move's
 * ranges in that order, and the first failure becomes a Message with its problem set. No state is
 * kept, so whether a move fits the current board is for the caller to judge.
 */
#include "OnlineMessage.h"

#include "Board.h"
#include "MatchData.h"

#include <vector>

namespace fourinarow::OnlineMessage {

namespace {

constexpr std::size_t headerSize = 4;

ludora::SysData message(Kind kind, std::vector<std::uint8_t> body) {
    std::vector<std::uint8_t> bytes{MatchData::mark[0], MatchData::mark[1], MatchData::currentVersion,
                                    static_cast<std::uint8_t>(kind)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return ludora::SysData(std::move(bytes));
}

Message refused(std::string problem) {
    Message refusal;
    refusal.problem = std::move(problem);
    return refusal;
}

} // namespace

ludora::SysData hello(std::uint8_t toss) {
    return message(Kind::hello, {toss});
}

ludora::SysData move(int column, int discsBefore) {
    // Each number travels as one byte, so both must lie in 0 to 255; 256 would arrive as 0.
    return message(Kind::move, {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(discsBefore)});
}

ludora::SysData leave() {
    return message(Kind::leave, {});
}

Message decode(const ludora::SysData& data) {
    const std::vector<std::uint8_t>& bytes = data.bytes;
    // Comes first because the checks below index up to bytes[3].
    if (bytes.size() < headerSize)
        return refused("A message from the other game was cut short.");
    if (bytes[0] != MatchData::mark[0] || bytes[1] != MatchData::mark[1])
        return refused("The other player isn't playing four in a row.");
    if (bytes[2] > MatchData::currentVersion)
        return refused("The other player has a newer version of the game. Update the game to play them.");
    if (bytes[2] != MatchData::currentVersion)
        return refused("The other player's game speaks a form this game does not know.");
    Message read;
    std::size_t bodySize = 0;
    switch (bytes[3]) {
    case std::uint8_t(Kind::hello):
        read.kind = Kind::hello;
        bodySize = 1;
        break;
    case std::uint8_t(Kind::move):
        read.kind = Kind::move;
        bodySize = 2;
        break;
    case std::uint8_t(Kind::leave):
        read.kind = Kind::leave;
        break;
    default:
        return refused("The other game sent a message this game does not know.");
    }
    // The exact match keeps the reads of bytes[4] and bytes[5] in bounds: a move must be 6 bytes,
    // a leave 4.
    if (bytes.size() != headerSize + bodySize)
        return refused("A message from the other game has the wrong length.");
    if (read.kind == Kind::hello)
        read.value = bytes[4];
    if (read.kind == Kind::move) {
        read.value = bytes[4];
        read.discsBefore = bytes[5];
        // Values come from unsigned bytes, so only the upper bound needs a check.
        if (read.value >= Board::columns)
            return refused("The other game sent a move to a column the board does not have.");
        if (read.discsBefore >= Board::columns * Board::rows)
            return refused("The other game sent a move after the board was full.");
    }
    return read;
}

bool localStarts(std::uint8_t localToss, std::uint8_t remoteToss, const std::string& localID,
                 const std::string& remoteID) {
    // An even sum lets the lower identifier start, an odd one the higher.
    bool even = (unsigned(localToss) + unsigned(remoteToss)) % 2 == 0;
    // Swapping the sides keeps the sum but reverses the comparison, so differing identifiers give
    // exactly one starter. Tosses 3 and 4 sum to odd 7: "a" against "b" gets false == true, so "b"
    // starts.
    return even == (localID < remoteID);
}

} // namespace fourinarow::OnlineMessage
