#include "ArenetGames.h"

#include "ArenetFiles.h"
#include "ArenetPictures.h"

#include "ludora/host/base/SysPropertyList.h"

#include <stdexcept>

namespace ludora::arenet {

namespace {

constexpr std::size_t largestDescription = 1u << 20;
constexpr std::size_t largestIcon = 2u << 20;

// Reads the icon file named relative to the description, stores it and answers its picture name.
std::string storeIcon(ArenetDatabase& database, const std::filesystem::path& folder, const std::string& name,
                      const std::string& field) {
    auto contents = readWholeFile(folder / name, largestIcon);
    if (!contents)
        throw std::invalid_argument(field + ": cannot read " + name + " (at most 2 MiB)");
    ArenetPicture picture{"", std::vector<std::uint8_t>(contents->begin(), contents->end())};
    auto type = ArenetPictures::contentTypeOf(picture.bytes);
    if (!type)
        throw std::invalid_argument(field + ": " + name + " is neither PNG nor JPEG");
    picture.contentType = *type;
    return ArenetPictures::store(database, picture);
}

std::shared_ptr<const ArenetGame> parseStored(const std::string& text) {
    auto value = SysJSON::parse(text);
    if (!value)
        return nullptr;
    std::string fault;
    auto game = ArenetGame::fromValue(*value, &fault);
    return game ? std::make_shared<const ArenetGame>(std::move(*game)) : nullptr;
}

} // namespace

ArenetGame ArenetGames::loadFile(ArenetDatabase& database, const std::filesystem::path& file) {
    auto text = readWholeFile(file, largestDescription);
    if (!text)
        throw std::invalid_argument("cannot read " + file.string() + " (at most 1 MiB)");
    Ref<SysError> error;
    auto value = SysJSON::parse(*text, &error);
    if (!value)
        throw std::invalid_argument(file.string() + " is not JSON: " + (error ? error->localizedDescription() : ""));
    std::string fault;
    auto game = ArenetGame::fromValue(*value, &fault);
    if (!game)
        throw std::invalid_argument(fault);
    auto folder = file.parent_path();
    std::lock_guard guard(database.lock());
    database.transaction([&] {
        if (game->icon)
            game->icon = storeIcon(database, folder, *game->icon, "icon");
        for (std::size_t i = 0; i < game->leaderboards.size(); ++i)
            if (auto& icon = game->leaderboards[i].icon)
                icon = storeIcon(database, folder, *icon, "leaderboards[" + std::to_string(i) + "].icon");
        for (std::size_t i = 0; i < game->achievements.size(); ++i)
            if (auto& icon = game->achievements[i].icon)
                icon = storeIcon(database, folder, *icon, "achievements[" + std::to_string(i) + "].icon");
        auto stored = SysJSON::write(game->toValue());
        if (!stored)
            throw std::invalid_argument("the description cannot be stored");
        database
            .prepare("INSERT INTO games (bundle_id, description, loaded) VALUES (?, ?, ?) ON CONFLICT (bundle_id) "
                     "DO UPDATE SET description = excluded.description, loaded = excluded.loaded")
            .with(game->bundleID, *stored, SysDate::now().secondsSince1970)
            .run();
    });
    return *game;
}

void ArenetGames::refresh(ArenetDatabase& database) {
    if (!database.changedElsewhere())
        return;
    // Another process wrote: drop only the games whose descriptions it replaced, so that the ranked boards of
    // the others stay.
    std::map<std::string, double, std::less<>> stored;
    auto rows = database.prepare("SELECT bundle_id, loaded FROM games");
    while (rows.step())
        stored.emplace(rows.text(0), rows.real(1));
    for (auto it = _games.begin(); it != _games.end();) {
        auto found = stored.find(it->first);
        if (found != stored.end() && found->second == it->second.loaded) {
            ++it;
            continue;
        }
        if (_changed)
            _changed(it->first);
        it = _games.erase(it);
    }
    _complete = false;
}

std::shared_ptr<const ArenetGame> ArenetGames::find(ArenetDatabase& database, const std::string& bundleID) {
    refresh(database);
    if (auto found = _games.find(bundleID); found != _games.end())
        return found->second.game;
    if (_complete)
        return nullptr;
    auto row = database.prepare("SELECT description, loaded FROM games WHERE bundle_id = ?");
    row.with(bundleID);
    if (!row.step())
        return nullptr;
    auto game = parseStored(row.text(0));
    if (game)
        _games.emplace(bundleID, Known{game, row.real(1)});
    return game;
}

std::vector<std::shared_ptr<const ArenetGame>> ArenetGames::all(ArenetDatabase& database) {
    refresh(database);
    if (!_complete) {
        auto rows = database.prepare("SELECT bundle_id, description, loaded FROM games ORDER BY bundle_id");
        while (rows.step())
            if (!_games.count(rows.text(0)))
                if (auto game = parseStored(rows.text(1)))
                    _games.emplace(rows.text(0), Known{game, rows.real(2)});
        _complete = true;
    }
    std::vector<std::shared_ptr<const ArenetGame>> games;
    for (const auto& [bundle, known] : _games)
        games.push_back(known.game);
    return games;
}

} // namespace ludora::arenet
