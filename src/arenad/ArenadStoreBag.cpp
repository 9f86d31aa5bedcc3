#include "ArenadStoreBag.h"

#include "ArenadDevice.h"

#include "ludora/core/records/LDStoreBagResponse.h"

namespace ludora::arenad {

namespace {

// The service's pages, by the store-bag keys that the library asks for. Each
// names a page of the service below its base address.
constexpr std::pair<const char*, const char*> pages[] = {
    {"ld-account-setup-page", "account/setup"}, {"ld-account-authorize", "account/authorize"},
    {"ld-account-edit-page", "account/edit"},   {"ld-report-concern-page", "report"},
    {"ld-password-change", "account/password"}, {"ld-profile-friend-finder", "friends/find"},
};

} // namespace

SysDictionary storeBag() {
    std::string base = ArenadServiceAddress::fromEnvironment().base();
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
    // Who is signed in, for the identity headers of the service's own pages; nothing when nobody is.
    if (auto held = ArenadDevice::shared().account().held()) {
        answer->playerID = held->playerID;
        answer->authToken = held->token;
        answer->accountName = held->accountName;
    }
    return answer;
}

} // namespace ludora::arenad
