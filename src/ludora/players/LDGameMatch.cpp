#include "ludora/players/LDGameMatch.h"

#include "ludora/players/LDGame.h"

namespace ludora {

LDGameMatch::LDGameMatch(Ref<LDRecentMatchInternal> internal, Ref<LDGame> game)
    : _internal(internal ? std::move(internal) : LDRecentMatchInternal::internalRepresentation())
    , _game(game ? std::move(game) : (_internal->game ? make<LDGame>(_internal->game) : nullptr)) {}

} // namespace ludora
