// Reads outside bytes as the match data of the sample game by turns, as the other player's device left them
// at the service. What it accepts is a legal game that writes back to the same bytes; what it refuses says why.
#include "fourinarow/MatchData.h"

#include <cstdlib>

using namespace fourinarow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ludora::SysData data(bytes, size);
    MatchData::Moves moves = MatchData::decode(data);
    if (!moves.ok()) {
        if (!moves.columns.empty())
            std::abort();
        return 0;
    }
    if (size > 0 && MatchData::encode(moves.columns) != data)
        std::abort();
    return 0;
}
