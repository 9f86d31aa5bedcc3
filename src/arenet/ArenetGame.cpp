/*
 * Converts a game's description between its SysValue form and an ArenetGame, and turns raw scores
 * into display text. Reading starts in fromValue, which hands nested leaderboards and achievements
 * to helpers that each build a FieldReader on one shared fault string. The first fault written
 * there stays, and the game is returned only if the string is still empty at the end. Because of
 * this, checks may run on with placeholder values after a fault. Writing uses the same keys and
 * format names as reading, so a description that was read can be written and read again.
 */
#include "ArenetGame.h"

#include <cinttypes>
#include <cstdio>
#include <set>

namespace ludora::arenet {

namespace {

struct FormatName {
    ArenetScoreFormat format;
    const char* name;
};
// Used in both directions: readLeaderboard looks up the name, toValue the format. A new format
// needs an entry here, a case in formatValue and a mention in the error text of readLeaderboard.
constexpr FormatName formatNames[] = {
    {ArenetScoreFormat::Integer, "integer"}, {ArenetScoreFormat::Fixed1, "fixed-1"},
    {ArenetScoreFormat::Fixed2, "fixed-2"},  {ArenetScoreFormat::Fixed3, "fixed-3"},
    {ArenetScoreFormat::Seconds, "seconds"}, {ArenetScoreFormat::Centiseconds, "centiseconds"},
};

// Reads one object's fields, remembering the first fault with its field's path.
class FieldReader {
public:
    // Keeps pointers into value and to fault, so both must outlive the reader, and fault must not
    // be null.
    FieldReader(const SysValue& value, std::string path, std::string* fault)
        : _path(std::move(path))
        , _fault(fault) {
        _object = value.dictionary();
        if (!_object)
            setFault(_path.empty() ? "the description" : _path, "must be an object");
    }

    // The fault string is shared, so this is also false when another reader on the same string has
    // met a fault.
    bool ok() const { return _object && _fault->empty(); }

    // An absent optional field is fine, but one that is present and empty is a fault. Both return
    // nothing; only the fault string tells them apart.
    std::optional<std::string> text(const char* key, bool required, std::size_t maxLength = 200) {
        const SysValue* value = find(key, required);
        if (!value)
            return std::nullopt;
        const std::string* text = value->string();
        if (!text || text->empty() || text->size() > maxLength) {
            setFault(field(key), "must be a text of 1 to " + std::to_string(maxLength) + " bytes");
            return std::nullopt;
        }
        return *text;
    }
    bool flag(const char* key, bool fallback) {
        const SysValue* value = find(key, false);
        if (!value)
            return fallback;
        auto strict = value->strictBool();
        if (!strict)
            setFault(field(key), "must be true or false");
        return strict.value_or(fallback);
    }
    // Absent counts as 0. The number must be held as Int or UInt, and since maximum has 32 bits,
    // the range test ensures that the final cast loses nothing.
    std::uint32_t count(const char* key, std::uint32_t maximum) {
        const SysValue* value = find(key, false);
        if (!value)
            return 0;
        if ((value->kind() != SysValue::Kind::Int && value->kind() != SysValue::Kind::UInt) ||
            value->int64Value() < 0 || value->uint64Value() > maximum) {
            setFault(field(key), "must be a whole number from 0 to " + std::to_string(maximum));
            return 0;
        }
        return static_cast<std::uint32_t>(value->uint64Value());
    }
    // Null means either absent or not a list, and only the latter sets a fault. The list still
    // belongs to the value being read.
    const SysArray* list(const char* key) {
        const SysValue* value = find(key, false);
        if (!value)
            return nullptr;
        if (!value->array())
            setFault(field(key), "must be a list");
        return value->array();
    }
    // Gives the full path for messages: title under leaderboards[2] becomes leaderboards[2].title,
    // while a field of the game itself keeps its bare key.
    std::string field(const char* key) const { return _path.empty() ? key : _path + "." + key; }
    void setFault(const std::string& field, const std::string& message) {
        // Later faults are dropped, as they may be mere consequences of the first.
        if (_fault->empty())
            *_fault = field + ": " + message;
    }

private:
    // When the value was no object, the constructor has already set the fault, so this returns
    // null without calling each field missing.
    const SysValue* find(const char* key, bool required) {
        if (!_object)
            return nullptr;
        auto found = _object->find(key);
        if (found == _object->end()) {
            if (required)
                setFault(field(key), "is missing");
            return nullptr;
        }
        return &found->second;
    }

    const SysDictionary* _object = nullptr;
    std::string _path;
    std::string* _fault;
};

bool isIdentifier(const std::string& text) {
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // isalnum does not allow.
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return false;
    return !text.empty();
}

// Goes on reading after a fault, with empty or default values in place of bad ones; the check of
// ok at the end discards such a board.
std::optional<ArenetLeaderboard> readLeaderboard(const SysValue& value, const std::string& path, std::string* fault) {
    FieldReader reader(value, path, fault);
    ArenetLeaderboard board;
    board.id = reader.text("id", true, 100).value_or("");
    if (!board.id.empty() && !isIdentifier(board.id))
        reader.setFault(reader.field("id"), "may hold only letters, digits, '.', '-' and '_'");
    board.title = reader.text("title", true).value_or("");
    // Only low-to-high writes to descending; high-to-low, also assumed when the field is absent,
    // leaves it at its initial value.
    auto order = reader.text("order", false).value_or("high-to-low");
    if (order == "low-to-high")
        board.descending = false;
    else if (order != "high-to-low")
        reader.setFault(reader.field("order"), "must be \"high-to-low\" or \"low-to-high\"");
    auto format = reader.text("format", false).value_or("integer");
    bool known = false;
    for (const auto& entry : formatNames)
        if (format == entry.name) {
            board.format = entry.format;
            known = true;
        }
    if (!known)
        reader.setFault(reader.field("format"),
                        "must be one of integer, fixed-1, fixed-2, fixed-3, seconds, centiseconds");
    board.aggregate = reader.flag("aggregate", false);
    board.icon = reader.text("icon", false, 4096);
    if (!reader.ok())
        return std::nullopt;
    return board;
}

std::optional<ArenetAchievement> readAchievement(const SysValue& value, const std::string& path, std::string* fault) {
    FieldReader reader(value, path, fault);
    ArenetAchievement achievement;
    achievement.id = reader.text("id", true, 100).value_or("");
    if (!achievement.id.empty() && !isIdentifier(achievement.id))
        reader.setFault(reader.field("id"), "may hold only letters, digits, '.', '-' and '_'");
    achievement.title = reader.text("title", true).value_or("");
    // An absent text becomes an empty one, which toValue leaves out again, because the reader
    // would refuse an empty text.
    achievement.achieved = reader.text("achieved", false, 1000).value_or("");
    achievement.unachieved = reader.text("unachieved", false, 1000).value_or("");
    achievement.points = reader.count("points", 1000);
    achievement.hidden = reader.flag("hidden", false);
    achievement.icon = reader.text("icon", false, 4096);
    if (!reader.ok())
        return std::nullopt;
    return achievement;
}

std::string groupDigits(std::uint64_t magnitude) {
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    // A comma goes before a digit when the digits left, itself included, are a multiple of three.
    // In 123456 that holds at the 4, giving 123,456; it also holds at the first digit, where the
    // test of i prevents a leading comma.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

std::string ArenetLeaderboard::formatValue(std::int64_t value) const {
    bool negative = value < 0;
    // The magnitude of INT64_MIN does not fit a signed number.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The sign is kept apart from the magnitude, as dividing would lose it for small values: -5 as
    // Fixed2 has a whole part of 0 and must still read -0.05.
    std::string sign = negative ? "-" : "";
    char buffer[64];
    // The scale must be 10 to the power of places. With scale 100, -1234567 splits into 12345 and
    // 67 and gives -12,345.67; the zero padding turns 105 into 1.05 and not 1.5.
    auto fixed = [&](std::uint64_t scale, int places) {
        std::snprintf(buffer, sizeof buffer, "%s.%0*" PRIu64, groupDigits(magnitude / scale).c_str(), places,
                      magnitude % scale);
        return sign + buffer;
    };
    switch (format) {
    case ArenetScoreFormat::Integer:
        return sign + groupDigits(magnitude);
    case ArenetScoreFormat::Fixed1:
        return fixed(10, 1);
    case ArenetScoreFormat::Fixed2:
        return fixed(100, 2);
    case ArenetScoreFormat::Fixed3:
        return fixed(1000, 3);
    case ArenetScoreFormat::Seconds:
    case ArenetScoreFormat::Centiseconds: {
        // 372345 centiseconds split into 45 hundredths and 3723 seconds, which is 1 hour, 2
        // minutes and 3 seconds: 1:02:03.45. Below an hour the hour is dropped but the minutes
        // stay, so 5 seconds read 0:05.
        std::uint64_t hundredths = format == ArenetScoreFormat::Centiseconds ? magnitude % 100 : 0;
        std::uint64_t seconds = format == ArenetScoreFormat::Centiseconds ? magnitude / 100 : magnitude;
        std::uint64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
        if (hours)
            std::snprintf(buffer, sizeof buffer, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, hours, minutes, seconds % 60);
        else
            std::snprintf(buffer, sizeof buffer, "%" PRIu64 ":%02" PRIu64, minutes, seconds % 60);
        // Copied out before the buffer is used again for the hundredths.
        std::string text = sign + buffer;
        if (format == ArenetScoreFormat::Centiseconds) {
            std::snprintf(buffer, sizeof buffer, ".%02" PRIu64, hundredths);
            text += buffer;
        }
        return text;
    }
    }
    // Reached only when format holds none of the listed values; the score is then shown as a plain
    // integer.
    return sign + groupDigits(magnitude);
}

std::optional<ArenetGame> ArenetGame::fromValue(const SysValue& value, std::string* fault) {
    // Must come first: a fault left from an earlier call would make ok fail and would hide any new
    // one.
    fault->clear();
    FieldReader reader(value, "", fault);
    ArenetGame game;
    game.bundleID = reader.text("bundle-id", true, 255).value_or("");
    if (!game.bundleID.empty() && !isIdentifier(game.bundleID))
        reader.setFault("bundle-id", "may hold only letters, digits, '.', '-' and '_'");
    game.name = reader.text("name", true).value_or("");
    game.icon = reader.text("icon", false, 4096);
    game.multiplayer = reader.flag("multiplayer", false);
    std::set<std::string> seen;
    if (const SysArray* boards = reader.list("leaderboards"))
        for (std::size_t i = 0; i < boards->size() && fault->empty(); ++i) {
            std::string path = "leaderboards[" + std::to_string(i) + "]";
            if (auto board = readLeaderboard((*boards)[i], path, fault)) {
                // Ids have to be unique because leaderboard and achievement return the first
                // match, which would leave a second entry with that id out of reach.
                if (!seen.insert(board->id).second)
                    reader.setFault(path + ".id", "\"" + board->id + "\" is used twice");
                game.leaderboards.push_back(std::move(*board));
            }
        }
    // Cleared between the lists, so a leaderboard and an achievement may share an id.
    seen.clear();
    if (const SysArray* achievements = reader.list("achievements"))
        for (std::size_t i = 0; i < achievements->size() && fault->empty(); ++i) {
            std::string path = "achievements[" + std::to_string(i) + "]";
            if (auto achievement = readAchievement((*achievements)[i], path, fault)) {
                if (!seen.insert(achievement->id).second)
                    reader.setFault(path + ".id", "\"" + achievement->id + "\" is used twice");
                game.achievements.push_back(std::move(*achievement));
            }
        }
    // Has to follow the leaderboards, since the chosen id is looked up among them. Without a
    // choice the first board is the default, and a game with no boards keeps an empty one.
    if (auto chosen = reader.text("default-leaderboard", false, 100)) {
        if (!game.leaderboard(*chosen))
            reader.setFault("default-leaderboard", "names no leaderboard of the game");
        game.defaultLeaderboard = *chosen;
    } else if (!game.leaderboards.empty()) {
        game.defaultLeaderboard = game.leaderboards.front().id;
    }
    // Each aggregate board is compared with the first one. If board 0 is high-to-low and board 2
    // low-to-high, the fault names leaderboards[2].order. Boards that are not aggregate may have
    // either order.
    for (std::size_t i = 0; i < game.leaderboards.size(); ++i)
        if (game.leaderboards[i].aggregate && game.leaderboards[i].descending != game.aggregateDescending())
            reader.setFault("leaderboards[" + std::to_string(i) + "].order",
                            "every aggregate leaderboard must have the same order");
    if (!reader.ok())
        return std::nullopt;
    return game;
}

SysValue ArenetGame::toValue() const {
    SysDictionary description{{"bundle-id", bundleID}, {"name", name}, {"multiplayer", multiplayer}};
    if (icon)
        description["icon"] = *icon;
    // A default that fromValue took from the first board is written out like a chosen one, so
    // after reading it back it no longer depends on the order of the boards.
    if (!defaultLeaderboard.empty())
        description["default-leaderboard"] = defaultLeaderboard;
    SysArray boards;
    for (const auto& board : leaderboards) {
        SysDictionary entry{{"id", board.id},
                            {"title", board.title},
                            {"order", board.descending ? "high-to-low" : "low-to-high"},
                            {"aggregate", board.aggregate}};
        for (const auto& named : formatNames)
            if (named.format == board.format)
                entry["format"] = named.name;
        if (board.icon)
            entry["icon"] = *board.icon;
        boards.emplace_back(std::move(entry));
    }
    description["leaderboards"] = std::move(boards);
    SysArray list;
    for (const auto& achievement : achievements) {
        SysDictionary entry{{"id", achievement.id},
                            {"title", achievement.title},
                            {"points", achievement.points},
                            {"hidden", achievement.hidden}};
        if (!achievement.achieved.empty())
            entry["achieved"] = achievement.achieved;
        if (!achievement.unachieved.empty())
            entry["unachieved"] = achievement.unachieved;
        if (achievement.icon)
            entry["icon"] = *achievement.icon;
        list.emplace_back(std::move(entry));
    }
    description["achievements"] = std::move(list);
    return description;
}

// The pointer leads into the leaderboards vector, so it holds only while the game exists and that
// vector is unchanged. Null means no such id.
const ArenetLeaderboard* ArenetGame::leaderboard(std::string_view id) const {
    for (const auto& board : leaderboards)
        if (board.id == id)
            return &board;
    return nullptr;
}

const ArenetAchievement* ArenetGame::achievement(std::string_view id) const {
    for (const auto& entry : achievements)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool ArenetGame::hasAggregate() const {
    for (const auto& board : leaderboards)
        if (board.aggregate)
            return true;
    return false;
}

// The first aggregate board answers for all, which fromValue ensures by demanding one order. With
// no aggregate board the answer is true, so hasAggregate is needed to tell the two cases apart.
bool ArenetGame::aggregateDescending() const {
    for (const auto& board : leaderboards)
        if (board.aggregate)
            return board.descending;
    return true;
}

std::uint32_t ArenetGame::maxAchievementPoints() const {
    // fromValue admits at most 1000 points per achievement, so for a game it has read the 32-bit
    // sum has room for over four million achievements.
    std::uint32_t total = 0;
    for (const auto& achievement : achievements)
        total += achievement.points;
    return total;
}

} // namespace ludora::arenet
