#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace ludora {

/// A path of one to four indexes into nested lists: (section, row) of a table, (section, row,
/// column) of a row in columns. Paths order index by index, a shorter path before the longer
/// ones that start with it.
class SysIndexPath {
public:
    static constexpr std::size_t maximumLength = 4;

    /// The empty path; append to it.
    SysIndexPath() = default;
    /// From one to four indexes; those past the fourth are dropped.
    SysIndexPath(std::initializer_list<std::size_t> indexes);
    static SysIndexPath forRowInSection(std::size_t row, std::size_t section) { return {section, row}; }

    std::size_t length() const { return _length; }
    /// The index at `position`; 0 past the end.
    std::size_t indexAtPosition(std::size_t position) const { return position < _length ? _indexes[position] : 0; }
    std::size_t section() const { return indexAtPosition(0); }
    std::size_t row() const { return indexAtPosition(1); }
    std::size_t column() const { return indexAtPosition(2); }

    /// This path with `index` added at the end; unchanged at the full length.
    SysIndexPath indexPathByAddingIndex(std::size_t index) const;
    /// This path without its last index; the empty path stays empty.
    SysIndexPath indexPathByRemovingLastIndex() const;

    bool operator==(const SysIndexPath& other) const;
    std::strong_ordering operator<=>(const SysIndexPath& other) const;

    /// "{0, 3}" style, for logs.
    std::string description() const;

private:
    std::array<std::size_t, maximumLength> _indexes{};
    std::size_t _length = 0;
};

} // namespace ludora
