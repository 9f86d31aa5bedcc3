/*
 * Builds and compares short index paths kept by value in a fixed array. Only the slots below the
 * length count.
 */
#include "ludora/host/base/SysIndexPath.h"

#include <algorithm>

namespace ludora {

SysIndexPath::SysIndexPath(std::initializer_list<std::size_t> indexes) {
    for (std::size_t index : indexes)
        if (_length < maximumLength)
            _indexes[_length++] = index;
}

SysIndexPath SysIndexPath::indexPathByAddingIndex(std::size_t index) const {
    SysIndexPath path = *this;
    // At full length the copy is returned as it is, so compare lengths to notice a dropped index.
    if (path._length < maximumLength)
        path._indexes[path._length++] = index;
    return path;
}

SysIndexPath SysIndexPath::indexPathByRemovingLastIndex() const {
    SysIndexPath path = *this;
    // The freed slot is cleared, which keeps unused slots at 0.
    if (path._length > 0)
        path._indexes[--path._length] = 0;
    return path;
}

bool SysIndexPath::operator==(const SysIndexPath& other) const {
    return _length == other._length && std::equal(_indexes.begin(), _indexes.begin() + _length, other._indexes.begin());
}

std::strong_ordering SysIndexPath::operator<=>(const SysIndexPath& other) const {
    // The first differing index decides; length only breaks a tie: {1, 2} comes before {1, 2, 0},
    // and both before {1, 3}.
    std::size_t common = std::min(_length, other._length);
    for (std::size_t i = 0; i < common; ++i)
        if (auto order = _indexes[i] <=> other._indexes[i]; order != 0)
            return order;
    return _length <=> other._length;
}

std::string SysIndexPath::description() const {
    std::string text = "{";
    for (std::size_t i = 0; i < _length; ++i)
        text += (i ? ", " : "") + std::to_string(_indexes[i]);
    return text + "}";
}

} // namespace ludora
