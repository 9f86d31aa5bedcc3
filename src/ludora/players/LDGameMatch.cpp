#include "ludora/players/LDGameMatch.h"

#include "ludora/players/LDGameLink.h"

namespace ludora {

LDGameMatch::LDGameMatch(Ref<LDRecentMatchInternal> internal, Ref<LDGame> game)
    : _internal(internal ? std::move(internal) : LDRecentMatchInternal::internalRepresentation())
    , _game(game ? std::move(game) : LDGameOverRecord(_internal->game)) {}

} // namespace ludora
