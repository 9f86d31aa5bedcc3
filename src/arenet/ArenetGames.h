#pragma once

// The games that the service knows: loaded from their JSON files into the
// database, and kept in memory while the service runs. A game loaded by another
// arenet process (`arenet games load`) is seen at the next look-up.

#include "ArenetDatabase.h"
#include "ArenetGame.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ludora::arenet {

class ArenetGames {
public:
    /// Reads a game's file and its icons and stores it, replacing an earlier one of the same bundle.
    /// Throws std::invalid_argument naming the field at fault. Takes the database's lock itself.
    static ArenetGame loadFile(ArenetDatabase& database, const std::filesystem::path& file);

    /// Called when games changed, for whoever keeps data derived from them.
    void setChangeHandler(std::function<void(const std::string& bundleID)> handler) { _changed = std::move(handler); }

    /// The game of a bundle identifier; none when the service does not know it. Call with the lock held.
    std::shared_ptr<const ArenetGame> find(ArenetDatabase& database, const std::string& bundleID);
    /// Every game, in bundle order. Call with the lock held.
    std::vector<std::shared_ptr<const ArenetGame>> all(ArenetDatabase& database);

private:
    void refresh(ArenetDatabase& database);

    struct Known {
        std::shared_ptr<const ArenetGame> game;
        double loaded = 0; // when its description was stored
    };
    std::map<std::string, Known, std::less<>> _games;
    bool _complete = false;
    std::function<void(const std::string&)> _changed;
};

} // namespace ludora::arenet
