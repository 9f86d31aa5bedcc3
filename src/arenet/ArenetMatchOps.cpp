// Auto-matching: starting, following and ending a device's search, and the
// matchmaking activity. A search is answered as soon as its match forms;
// until then the answer says that it waits, and arenad asks again (at once when
// the service tells the device that a match formed).

#include "ArenetDevices.h"
#include "ArenetOperations.h"
#include "ArenetRecentMatches.h"
#include "ArenetService.h"

#include <charconv>
#include <map>

namespace ludora::arenet {

namespace {

constexpr int MostPeerToPeerPlayers = 4;
constexpr int MostHostedPlayers = 16;
constexpr std::size_t LargestConnectionData = 4096;
constexpr std::size_t LargestAddress = 32;
constexpr int UnknownNatType = 0;

std::optional<std::int64_t> integerField(const ArenetCall& call, std::string_view name) {
    const SysValue* value = call.field(name);
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->int64Value();
}

// The role mask of a "flags" text: eight hexadecimal digits, with or without "0x".
std::optional<std::uint32_t> rolesOf(const std::string& text) {
    std::string_view digits(text);
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t roles = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), roles, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return roles;
}

// The client data that goes to the other members: only what the library reads, bounded, and the two values
// only the service knows.
std::optional<SysDictionary> clientDataOf(const SysValue* sent, const ArenetDevice& device, ArenetProbe& probe) {
    SysDictionary data;
    if (sent) {
        const SysDictionary* given = sent->dictionary();
        if (!given)
            return std::nullopt;
        for (const char* key : {"client-data-version", "match-version"})
            if (auto found = given->find(key); found != given->end()) {
                if (!found->second.isNumber())
                    return std::nullopt;
                data.emplace(key, found->second.int64Value());
            }
        for (auto [key, largest] : {std::pair{"conn-blob", LargestConnectionData}, {"nat-ip", LargestAddress}})
            if (auto found = given->find(key); found != given->end()) {
                const SysData* bytes = found->second.data();
                if (!bytes || bytes->size() > largest)
                    return std::nullopt;
                data.emplace(key, *bytes);
            }
    }
    data.emplace("push-token", device.pushToken);
    // What the probe found for the outside address that the connection data names.
    auto blob = data.find("conn-blob");
    data.emplace("nat-type", blob == data.end() ? UnknownNatType : probe.typeOfConnectionData(*blob->second.data()));
    return data;
}

// Tells the other members' devices that their answers wait.
void tellMatched(ArenetCall& call, const std::vector<ArenetMatchedMember>& members) {
    for (const ArenetMatchedMember& member : members)
        if (member.account != call.caller().id || member.device != call.deviceID)
            call.service.push().postToDevice(member.account, member.device, "x-ld-match-ready",
                                             SysDictionary{{"rid", member.searchID}});
}

// Notes who met whom in each match that formed.
void noteMatched(ArenetCall& call, const std::vector<ArenetMatchedMember>& members) {
    if (members.empty())
        return;
    std::map<std::size_t, std::pair<std::string, std::vector<std::int64_t>>> matches;
    for (const ArenetMatchedMember& member : members) {
        auto& [game, players] = matches[member.match];
        game = member.bundleID;
        players.push_back(member.account);
    }
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    try {
        database.transaction([&] {
            for (const auto& [index, match] : matches)
                ArenetRecentMatches::note(database, match.first, match.second, call.now);
        });
    } catch (const ArenetDatabaseError&) {
        // The matches have formed and their members are told all the same; only the history lacks them.
    }
}

ArenetAnswer stateAnswer(ArenetCall& call, const std::string& searchID) {
    auto matched = call.service.matchmaker().matchDue(call.now);
    tellMatched(call, matched);
    noteMatched(call, matched);
    ArenetSearchState state = call.service.matchmaker().fetch(searchID, call.caller().id, call.deviceID, call.now);
    ArenetAnswer answer;
    switch (state.stage) {
    case ArenetSearchState::Stage::Unknown:
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the search has ended");
    case ArenetSearchState::Stage::Waiting:
        answer.extras.emplace("waiting", searchID);
        answer.extras.emplace("ask-again", state.askAgainIn);
        break;
    case ArenetSearchState::Stage::Matched:
        answer.result = std::move(state.answer);
        break;
    }
    return answer;
}

} // namespace

ArenetAnswer requestMatch(ArenetCall& call) {
    ArenetService& service = call.service;
    ArenetSearch search;
    search.account = call.caller().id;
    search.playerID = call.caller().playerID;
    search.device = call.deviceID;
    search.bundleID = call.bundleID;
    const SysValue* hosted = call.field("server-based");
    search.serverHosted = hosted && hosted->boolValue();
    auto group = integerField(call, "bucket-id");
    auto least = integerField(call, "min-peers");
    auto most = integerField(call, "max-peers");
    int largest = search.serverHosted ? MostHostedPlayers : MostPeerToPeerPlayers;
    if (!least || !most || *least < 2 || *least > *most || *most > largest || (group && *group < 0))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the players asked for are out of range");
    search.group = group ? static_cast<std::uint64_t>(*group) : 0;
    search.minPlayers = static_cast<int>(*least);
    search.maxPlayers = static_cast<int>(*most);
    if (auto flags = call.text("flags")) {
        auto roles = rolesOf(*flags);
        if (!roles)
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the flags are no role mask");
        search.roles = *roles;
    }
    {
        std::lock_guard guard(service.database().lock());
        if (!service.games().find(service.database(), call.bundleID))
            return ArenetAnswer::failure(ArenetStatus::UnknownGame, "the service does not know the game");
        auto device = ArenetDevices::note(service.database(), call.caller().id, call.deviceID);
        if (!device)
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the device is not named");
        if (search.serverHosted) {
            // The players of a hosted search are those of its invitation who accepted, and the host.
            search.weight = 1 + service.invitations().acceptedHostedInvitees(call.caller().id, call.bundleID);
        } else {
            auto clientData = clientDataOf(call.field("client-data"), *device, service.probe());
            if (!clientData)
                return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the client data is malformed");
            search.clientData = std::move(*clientData);
            if (auto players = integerField(call, "num-players")) {
                if (*players < 1 || *players > search.maxPlayers)
                    return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the player count is out of range");
                search.weight = static_cast<int>(*players);
            }
        }
    }
    if (search.weight > search.maxPlayers)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the search brings too many players");
    std::string searchID = service.matchmaker().start(std::move(search), call.now);
    return stateAnswer(call, searchID);
}

ArenetAnswer awaitMatch(ArenetCall& call) {
    auto searchID = call.text("rid");
    if (!searchID)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "no search is named");
    return stateAnswer(call, *searchID);
}

ArenetAnswer cancelMatch(ArenetCall& call) {
    // Succeeds when there is nothing to end: the library cancels before every search.
    call.service.matchmaker().cancel(call.caller().id, call.deviceID, call.bundleID, call.text("rid"));
    return {};
}

ArenetAnswer getFlowRate(ArenetCall& call) {
    std::optional<std::uint64_t> group;
    if (auto bucket = integerField(call, "bucket-id"); bucket && *bucket >= 0)
        group = static_cast<std::uint64_t>(*bucket);
    ArenetAnswer answer;
    answer.result = call.service.matchmaker().flowRate(call.bundleID, group, call.now);
    return answer;
}

} // namespace ludora::arenet
