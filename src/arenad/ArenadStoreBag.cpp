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

// Where the address probe and the rendezvous listen (UDP, on the service's host), by store-bag key.
constexpr std::pair<const char*, int> probes[] = {
    {"ld-natprobe-main0", 47810},
    {"ld-natprobe-main1", 47811},
    {"ld-natprobe-cohort", 47812},
    {"ld-rvx", 47813},
};

} // namespace

SysDictionary storeBag() {
    ArenadServiceAddress address = ArenadServiceAddress::fromEnvironment();
    std::string base = address.base();
    SysDictionary bag;
    for (const auto& [key, path] : pages)
        bag.emplace(key, SysValue(base + "/" + path));
    // The peer links' settings, which the matchmaker loads before every search.
    for (const auto& [key, port] : probes)
        bag.emplace(key, SysValue(address.host + ":" + std::to_string(port)));
    bag.emplace("ld-p2p-ice-timeout", SysValue(8));
    bag.emplace("ld-p2p-nat-type-timeout", SysValue(3));
    bag.emplace("ld-p2p-blob-size-max", SysValue(1024));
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
    // Who is signed in, for the identity headers of the service's own pages; nothing when nobody is. An
    // account whose sign-in waits for its authorise or password page comes first: that page is for it.
    ArenadAccount& account = ArenadDevice::shared().account();
    answer->pushToken = account.pushToken();
    if (auto waiting = account.waiting()) {
        answer->playerID = waiting->playerID;
        if (!waiting->token.empty())
            answer->authToken = waiting->token;
        answer->accountName = waiting->accountName;
    } else if (auto held = account.held()) {
        answer->playerID = held->playerID;
        answer->authToken = held->token;
        answer->accountName = held->accountName;
    }
    return answer;
}

} // namespace ludora::arenad
