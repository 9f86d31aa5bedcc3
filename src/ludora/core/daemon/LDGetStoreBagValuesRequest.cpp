/*
 * Adds the asked store-bag keys to the base header; without a base header or keys, nothing is
 * added.
 */
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"

namespace ludora {

std::optional<SysDictionary> LDGetStoreBagValuesRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (header && keys)
        (*header)[LDDataRequestHeaderStoreBagKeys] = *keys;
    return header;
}

} // namespace ludora
