#pragma once

// A game as its maker describes it in one JSON file: its name and icon, its
// leaderboards and its achievements.
//
//     {"bundle-id": "org.example.tiles", "name": "Tiles", "icon": "tiles.png",
//      "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low",
//                        "format": "integer", "aggregate": true}],
//      "achievements": [{"id": "first-win", "title": "First Win", "points": 10, "hidden": false,
//                        "achieved": "You won a game.", "unachieved": "Win a game."}]}

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

/// How a leaderboard shows its values.
enum class ArenetScoreFormat { Integer, Fixed1, Fixed2, Fixed3, Seconds, Centiseconds };

struct ArenetLeaderboard {
    std::string id;
    std::string title;
    bool descending = true; // "high-to-low": the largest value ranks first
    ArenetScoreFormat format = ArenetScoreFormat::Integer;
    bool aggregate = false;          // counts toward the game's overall leaderboard
    std::optional<std::string> icon; // a picture name once loaded

    /// The value as the board shows it ("1,250", "12.50", "1:02:03").
    std::string formatValue(std::int64_t value) const;
};

struct ArenetAchievement {
    std::string id;
    std::string title;
    std::string achieved;   // shown once earned
    std::string unachieved; // shown before
    std::uint32_t points = 0;
    bool hidden = false;
    std::optional<std::string> icon;
};

struct ArenetGame {
    std::string bundleID;
    std::string name;
    std::optional<std::string> icon;
    std::string defaultLeaderboard; // empty when the game has none
    bool multiplayer = false;
    std::vector<ArenetLeaderboard> leaderboards;
    std::vector<ArenetAchievement> achievements;

    /// Reads a description. The icons are file names relative to the file, or picture names once
    /// stored. On a fault, nothing, and `fault` names the field ("leaderboards[1].order: ...").
    static std::optional<ArenetGame> fromValue(const SysValue& value, std::string* fault);
    /// The description in the form that `fromValue` reads.
    SysValue toValue() const;

    const ArenetLeaderboard* leaderboard(std::string_view id) const;
    const ArenetAchievement* achievement(std::string_view id) const;
    /// The overall leaderboard adds up a player's bests of the boards marked "aggregate".
    bool hasAggregate() const;
    /// The order of the overall leaderboard: that of the boards that make it.
    bool aggregateDescending() const;
    std::uint32_t maxAchievementPoints() const;
};

} // namespace ludora::arenet
