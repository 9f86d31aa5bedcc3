#pragma once

// One leaderboard of one time period, ranked in memory: rank of a player,
// entry at a rank and the best value per player are each O(log n), so a board
// of millions answers a window from its middle as fast as one of a thousand.

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ranked_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace ludora::arenet {

struct ArenetBoardEntry {
    std::int64_t account = 0;
    std::int64_t value = 0;
    std::uint64_t context = 0;
    double date = 0;        // seconds since 1970
    std::int64_t order = 0; // the value turned so that smaller ranks first
};

class ArenetBoard {
public:
    explicit ArenetBoard(bool descending)
        : _descending(descending) {}

    bool descending() const { return _descending; }
    /// Whether `value` ranks before `other` on this board.
    bool isBetter(std::int64_t value, std::int64_t other) const { return _descending ? value > other : value < other; }

    /// Keeps the entry when the player has none or it is better than the player's; true when kept.
    bool offer(const ArenetBoardEntry& entry);
    /// Replaces the player's entry, better or not (loading, and the overall board's sums).
    void put(ArenetBoardEntry entry);
    void remove(std::int64_t account);

    const ArenetBoardEntry* find(std::int64_t account) const;
    /// The player's rank, from 1; 0 when the player has no entry. Ties rank by date, then account.
    std::size_t rankOf(std::int64_t account) const;
    /// The entries at ranks `first` (from 1) to `first + count - 1`, as many as exist.
    std::vector<ArenetBoardEntry> window(std::size_t first, std::size_t count) const;
    std::size_t size() const { return _entries.size(); }
    /// Sorts entries of this board into rank order (for ranks within a scope such as friends).
    void sort(std::vector<ArenetBoardEntry>& entries) const;

private:
    struct ByRank {};
    struct ByAccount {};
    using Entries = boost::multi_index_container<
        ArenetBoardEntry,
        boost::multi_index::indexed_by<
            boost::multi_index::ranked_unique<
                boost::multi_index::tag<ByRank>,
                boost::multi_index::composite_key<
                    ArenetBoardEntry,
                    boost::multi_index::member<ArenetBoardEntry, std::int64_t, &ArenetBoardEntry::order>,
                    boost::multi_index::member<ArenetBoardEntry, double, &ArenetBoardEntry::date>,
                    boost::multi_index::member<ArenetBoardEntry, std::int64_t, &ArenetBoardEntry::account>>>,
            boost::multi_index::hashed_unique<
                boost::multi_index::tag<ByAccount>,
                boost::multi_index::member<ArenetBoardEntry, std::int64_t, &ArenetBoardEntry::account>>>>;

    // The bitwise complement reverses the order of every 64-bit value without overflow.
    std::int64_t orderOf(std::int64_t value) const { return _descending ? ~value : value; }

    bool _descending;
    Entries _entries;
};

} // namespace ludora::arenet
