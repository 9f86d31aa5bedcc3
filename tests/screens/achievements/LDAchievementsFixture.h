#pragma once

// The fixture of the achievement screens' tests: the players' scripted daemon, which answers the
// record, description and achievement loads of one game from a small table of the test's own, and
// helpers that make the records.

#include "players/support/LDBoardsFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDLocalPlayer.h"

#include <map>

namespace ludora {

inline Ref<LDAchievementDescriptionInternal> describe(const std::string& identifier, std::uint32_t points = 10,
                                                      bool hidden = false) {
    auto record = make<LDAchievementDescriptionInternal>();
    record->identifier = identifier;
    record->title = identifier + " title";
    record->achievedDescription = identifier + " done";
    record->unachievedDescription = identifier + " to do";
    record->maximumPoints = points;
    record->hidden = hidden;
    return record;
}

inline Ref<LDAchievementInternal> progress(const std::string& identifier, double percent) {
    auto record = make<LDAchievementInternal>();
    record->identifier = identifier;
    record->percentComplete = percent;
    return record;
}

inline Ref<LDGameInternal> gameRecordOfBundle(const std::string& bundle, std::uint32_t achievements,
                                              std::uint32_t points) {
    auto game = make<LDGameInternal>();
    game->bundleIdentifier = bundle;
    game->name = "Four in a Row";
    game->supportsAchievements = true;
    game->numberOfAchievements = achievements;
    game->maxAchievementPoints = points;
    game->valid = true;
    return game;
}

/// A localised text filled with already formatted arguments.
template <class... Args> std::string localized(const char* key, const Args&... args) {
    return SysFormat(LDLocalizedString(key), args...);
}

class LDAchievementScreensTest : public LDBoardsTest {
protected:
    /// What the daemon answers for the game: descriptions, each player's achievements and records, and
    /// the request keys that fail instead.
    struct Served {
        std::vector<Ref<LDAchievementDescriptionInternal>> descriptions;
        std::map<std::string, std::vector<Ref<LDAchievementInternal>>> achievements;
        std::map<std::string, Ref<LDGameRecordInternal>> records;
        std::map<std::string, std::int64_t> failures;
    };

    void SetUp() override {
        LDBoardsTest::SetUp();
        game = make<LDGame>(gameRecordOfBundle("org.example.fourinarow", 4, 60));
    }

    /// A record of the game for `player`, earned `earned` achievements and `points`, played unless told.
    Ref<LDGameRecordInternal> recordFor(std::uint32_t earned, std::uint32_t points, bool played = true) {
        auto record = make<LDGameRecordInternal>();
        record->game = game->internal();
        record->achievements = earned;
        record->achievementPoints = points;
        if (played)
            record->lastPlayedDate = SysDate{1.7e9};
        record->valid = true;
        return record;
    }

    /// From now on the daemon answers from `served`, on its own thread.
    void serve(Served served) {
        daemon->setScript([served = std::move(served)](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            std::string key = r.key();
            if (auto failure = served.failures.find(key); failure != served.failures.end()) {
                d.answer(r, LDAnswerOfError(failure->second));
                return;
            }
            SysDictionary body = LDSentBody(r);
            std::string player;
            if (auto found = body.find("friend-player-id"); found != body.end() && found->second.string())
                player = *found->second.string();
            if (key == "ld-get-game-achievements") {
                d.answer(r, LDAnswerOfRecords(served.descriptions));
            } else if (key == "ld-get-player-achievements") {
                auto list = served.achievements.find(player);
                d.answer(r,
                         LDAnswerOfRecords(list == served.achievements.end() ? std::vector<Ref<LDAchievementInternal>>{}
                                                                             : list->second));
            } else if (key == "ld-get-games-played") {
                std::vector<Ref<LDGameRecordInternal>> records;
                if (auto record = served.records.find(player); record != served.records.end())
                    records.push_back(record->second);
                d.answer(r, LDAnswerOfRecords(records));
            } else {
                d.answer(r, resultAnswer("ok"));
            }
        });
    }

    Ref<LDPlayer> localPlayer() const { return LDLocalPlayer::localPlayer(); }
    Ref<LDGameRecord> localRecord() { return LDGameRecord::gameRecordForPlayerGame(localPlayer(), game); }

    Ref<LDGame> game;
};

} // namespace ludora
