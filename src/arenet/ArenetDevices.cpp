/*
 * Keeps one row for each pair of account and device identifier, and gives it a random push token
 * when the pair is first noted. Later lookups return that same token, whether they go by
 * identifier, by account or by the token itself. The functions hold no state of their own and work
 * through the database passed in.
 */
#include "ArenetDevices.h"

#include "ArenetDatabase.h"

#include <sodium.h>

namespace ludora::arenet {

namespace {

// Changing this affects new devices alone, since tokens already stored are read back at the length
// they have.
constexpr std::size_t PushTokenBytes = 32;

// Reads columns by position, so each query that feeds it must select account, device and
// push_token in that order.
ArenetDevice deviceOf(ArenetStatement& row) {
    auto bytes = row.blob(2);
    return ArenetDevice{row.integer(0), row.text(1), SysData(std::move(bytes))};
}

} // namespace

std::optional<ArenetDevice> ArenetDevices::note(ArenetDatabase& database, std::int64_t account,
                                                const std::string& identifier) {
    // The length counts bytes: 128 are accepted, 129 are not. Nothing is stored for a refused
    // identifier.
    if (identifier.empty() || identifier.size() > LongestIdentifier)
        return std::nullopt;
    // The lock that the caller holds covers both this search and the insert below. Without it, two
    // threads could both miss the row, and the second insert would break the primary key and
    // throw.
    auto find = database.prepare("SELECT account, device, push_token FROM devices WHERE account = ? AND device = ?");
    find.with(account, identifier);
    if (find.step())
        return deviceOf(find);
    ArenetDevice device{account, identifier, SysData(std::vector<std::uint8_t>(PushTokenBytes))};
    randombytes_buf(device.pushToken.bytes.data(), device.pushToken.size());
    // The blob is parameter 3 and is bound separately, after the two values that with numbers 1
    // and 2.
    database.prepare("INSERT INTO devices (account, device, push_token) VALUES (?, ?, ?)")
        .with(account, identifier)
        .bindBlob(3, device.pushToken.data(), device.pushToken.size())
        .run();
    return device;
}

std::vector<ArenetDevice> ArenetDevices::of(ArenetDatabase& database, std::int64_t account) {
    auto rows = database.prepare("SELECT account, device, push_token FROM devices WHERE account = ? ORDER BY rowid");
    rows.with(account);
    std::vector<ArenetDevice> devices;
    while (rows.step())
        devices.push_back(deviceOf(rows));
    return devices;
}

std::optional<ArenetDevice> ArenetDevices::byPushToken(ArenetDatabase& database, std::int64_t account,
                                                       const SysData& pushToken) {
    // Matching the account as well as the token makes another player's token look the same as an
    // unknown one.
    auto rows =
        database.prepare("SELECT account, device, push_token FROM devices WHERE account = ? AND push_token = ?");
    rows.with(account).bindBlob(2, pushToken.data(), pushToken.size());
    if (rows.step())
        return deviceOf(rows);
    return std::nullopt;
}

} // namespace ludora::arenet
