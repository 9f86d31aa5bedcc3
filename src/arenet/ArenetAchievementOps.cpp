// Achievements: their descriptions, a player's progress, reports and resets.

#include "ArenetOperations.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetWire.h"

#include "ludora/core/records/LDAchievementDescriptionInternal.h"
#include "ludora/core/records/LDAchievementInternal.h"

#include <algorithm>

namespace ludora::arenet {

// Answers one player's recorded progress in one game, oldest report first. visiblePlayer decides
// whose progress the caller may see and fills `refusal` when it yields nobody, so that answer goes
// back unchanged and before the game is looked up. A player without any rows gets a successful,
// empty list, not a failure.
ArenetAnswer getPlayerAchievements(ArenetCall& call) {
    ArenetService& service = call.service;
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    // Held until the answer is built, so the player, the game and the rows are all read under one
    // lock.
    std::lock_guard guard(service.database().lock());
    ArenetAnswer refusal;
    auto subject = ArenetRecords::visiblePlayer(call, "friend-player-id", &refusal);
    if (!subject)
        return refusal;
    auto game = service.games().find(service.database(), bundle);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    auto rows = service.database().prepare(
        "SELECT identifier, percent, date FROM achievements WHERE account = ? AND game = ? ORDER BY date");
    rows.with(subject->id, bundle);
    std::vector<Ref<LDAchievementInternal>> achievements;
    while (rows.step()) {
        // Only reported progress is answered, and only on achievements that the game still has.
        if (!game->achievement(rows.text(0)))
            continue;
        auto achievement = LDAchievementInternal::internalRepresentation();
        achievement->identifier = rows.text(0);
        achievement->percentComplete = rows.real(1);
        achievement->lastReportedDate = SysDate{rows.real(2)};
        achievements.push_back(std::move(achievement));
    }
    return ArenetAnswer::success(wireRecords(achievements));
}

// Describes the achievements themselves, with no player's progress in them. The list follows the
// order of the game's own description, and nothing here depends on who is asking.
ArenetAnswer getGameAchievements(ArenetCall& call) {
    ArenetService& service = call.service;
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    std::lock_guard guard(service.database().lock());
    auto game = service.games().find(service.database(), bundle);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    std::vector<Ref<LDAchievementDescriptionInternal>> descriptions;
    for (const auto& achievement : game->achievements) {
        auto description = LDAchievementDescriptionInternal::internalRepresentation();
        description->identifier = achievement.id;
        description->title = achievement.title;
        // An empty text leaves the record's field unset instead of setting it to an empty string;
        // the same goes for the unachieved text.
        if (!achievement.achieved.empty())
            description->achievedDescription = achievement.achieved;
        if (!achievement.unachieved.empty())
            description->unachievedDescription = achievement.unachieved;
        description->maximumPoints = achievement.points;
        description->hidden = achievement.hidden;
        // An achievement without an icon of its own shows the game's icon.
        description->icons = ArenetRecords::icons(service, achievement.icon ? achievement.icon : game->icon,
                                                  {"phone", "phone-hi-res", "pad-my-achievements"});
        descriptions.push_back(std::move(description));
    }
    return ArenetAnswer::success(wireRecords(descriptions));
}

// Records the caller's progress on one achievement of the calling game. The identifier must be one
// that the game describes, so no row is ever stored here for an unknown achievement. Success
// carries no result.
ArenetAnswer submitAchievement(ArenetCall& call) {
    ArenetService& service = call.service;
    auto identifier = call.text("achievement-id");
    if (!identifier)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "achievement-id is missing");
    // A missing or non-numeric percentage counts as 0: the report still succeeds but stores no
    // progress.
    const SysValue* percentField = call.field("achievement-pct");
    double percent = percentField && percentField->isNumber() ? percentField->doubleValue() : 0;
    // Only the upper end is capped, so 250 becomes 100; a negative value stays as it is and is
    // caught by the test for 0 or below.
    percent = std::min(percent, 100.0);
    std::lock_guard guard(service.database().lock());
    auto game = service.games().find(service.database(), call.bundleID);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    // "is-hidden" from the library is always false; the game's description decides what is hidden.
    if (!game->achievement(*identifier))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the game has no such achievement");
    // Comes before the test of the percentage, so a report of 0 still notes that the game was
    // played.
    ArenetRecords::notePlayed(service, call.caller().id, game->bundleID, call.now);
    // Progress never goes back, and a report of no progress (0 or below) records nothing.
    if (percent <= 0)
        return {};
    // In the update, `percent` is the stored value and `excluded.percent` the reported one. With
    // 60 stored, a report of 40 keeps 60 but still moves the date to now, which also moves the row
    // to the end of getPlayerAchievements' order.
    service.database()
        .prepare("INSERT INTO achievements (account, game, identifier, percent, date) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (account, game, identifier) DO UPDATE SET percent = max(percent, excluded.percent), "
                 "date = excluded.date")
        .with(call.caller().id, game->bundleID, *identifier, percent, call.now)
        .run();
    return {};
}

// Deletes the caller's rows for the calling game only. The game isn't looked up, so an unknown
// game or a player without progress also gets success.
ArenetAnswer resetAchievements(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    service.database()
        .prepare("DELETE FROM achievements WHERE account = ? AND game = ?")
        .with(call.caller().id, call.bundleID)
        .run();
    return {};
}

} // namespace ludora::arenet
