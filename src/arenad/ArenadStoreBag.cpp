#include "ArenadStoreBag.h"

#include "ludora/core/records/LDStoreBagResponse.h"

#include <cstdlib>

namespace ludora::arenad {

namespace {

// The operations of the service whose URLs the library looks up by their keys.
constexpr const char* serviceKeys[] = {
    "ld-authenticate-player", "ld-sign-out-player",  "ld-get-players",   "ld-get-friends",
    "ld-submit-scores",       "ld-get-leaderboards", "ld-get-scores",    "ld-submit-achievements",
    "ld-get-achievements",    "ld-request-match",    "ld-cancel-match",  "ld-get-game-metadata",
    "ld-set-player-status",   "ld-account-created",  "ld-setup-account", "ld-get-invitations",
};

std::string serviceBase() {
    if (const char* named = std::getenv("LUDORA_SERVICE"); named && *named)
        return named;
    return "http://127.0.0.1:47800";
}

} // namespace

SysDictionary storeBag() {
    std::string base = serviceBase();
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    SysDictionary bag;
    for (const char* key : serviceKeys)
        bag.emplace(key, SysValue(base + "/" + key));
    bag.emplace("ld-service-base-url", SysValue(base));
    return bag;
}

Ref<LDResponse> storeBagValues(const SysDictionary& header, const std::optional<SysValue>& body,
                               const ArenadClient& client) {
    static const SysDictionary* bag = new SysDictionary(storeBag());
    SysDictionary values;
    auto asked = header.find("header-store-bag-keys");
    if (asked != header.end())
        if (const SysArray* keys = asked->second.array())
            for (const SysValue& key : *keys)
                if (const std::string* name = key.string())
                    if (auto found = bag->find(*name); found != bag->end())
                        values.emplace(*name, found->second);
    auto answer = LDStoreBagResponse::response();
    answer->result = SysValue(std::move(values));
    return answer;
}

} // namespace ludora::arenad
