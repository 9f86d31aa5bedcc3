#include "ludora/core/records/LDTopGameInternal.h"

#include <typeinfo>

namespace ludora {

const LDRecordTable& LDTopGameInternal::recordTable() {
    static const auto* table = new LDRecordTable(
        LDRecordTable().field("game", &LDTopGameInternal::game).field("icons", &LDTopGameInternal::icons));
    return *table;
}

bool LDTopGameInternal::isEqual(const SysObject& other) const {
    if (typeid(other) != typeid(*this))
        return false;
    const auto& topGame = static_cast<const LDTopGameInternal&>(other);
    return game && topGame.game && game->isEqual(*topGame.game) && icons && topGame.icons && *icons == *topGame.icons;
}

std::size_t LDTopGameInternal::hash() const {
    return game ? game->hash() : 0;
}

} // namespace ludora
