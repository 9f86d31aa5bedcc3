#include "ArenadStoreBag.h"

#include "ludora/core/records/LDStoreBagResponse.h"

#include <cstdlib>

namespace ludora::arenad {

namespace {

// The service's pages, by the store-bag keys that the library asks for. Each
// names a page of the service below its base address.
constexpr std::pair<const char*, const char*> pages[] = {
    {"ld-account-setup-page", "account/setup"}, {"ld-account-authorize", "account/authorize"},
    {"ld-account-edit-page", "account/edit"},   {"ld-report-concern-page", "report"},
    {"ld-password-change", "account/password"}, {"ld-profile-friend-finder", "friends/find"},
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
    for (const auto& [key, path] : pages)
        bag.emplace(key, SysValue(base + "/" + path));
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
