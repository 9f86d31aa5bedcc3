/*
 * Changes attributes by cutting runs at the edges of a range, altering the whole runs in between,
 * and joining neighbours that became equal. The attribute setters differ only in the change they
 * hand to `changeRuns`. Appending builds the new text and run list aside before putting them in
 * place.
 */
#include "ludora/host/text/SysMutableAttributedString.h"

namespace ludora {

std::size_t SysMutableAttributedString::splitAt(std::size_t index) {
    std::size_t start = 0;
    std::size_t i = runAt(index, &start);
    // At a run's start, or at the end of the text, there is nothing to cut. Otherwise a run of 5
    // cut at index 2 becomes runs of 2 and 3, and the second one's position is answered.
    if (i == _runs.size() || start == index)
        return i;
    Run tail{_runs[i].length - (index - start), _runs[i].attributes};
    _runs[i].length = index - start;
    _runs.insert(_runs.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
    return i + 1;
}

template <class Change> void SysMutableAttributedString::changeRuns(TyRange range, Change&& change) {
    checkRange(range);
    if (range.length == 0)
        return;
    splitAt(range.end());
    std::size_t first = splitAt(range.location);
    std::size_t start = 0;
    // The end is looked up again because the split at the start may have moved it. For one run of
    // 10 and the range {2, 3}, the splits leave 2, 3 and 5; `first` is 1 and `last` is 2, so only
    // the middle run changes.
    std::size_t last = runAt(range.end(), &start);
    for (std::size_t i = first; i < last; ++i)
        change(_runs[i].attributes);
    coalesce();
}

void SysMutableAttributedString::addAttribute(std::string_view key, SysValue value, TyRange range) {
    if (value.isNull())
        return removeAttribute(key, range);
    // The value is copied, not moved, because the range may cover several runs.
    changeRuns(range, [&](SysAttributes& attributes) { attributes[std::string(key)] = value; });
}

void SysMutableAttributedString::addAttributes(const SysAttributes& added, TyRange range) {
    changeRuns(range, [&](SysAttributes& attributes) {
        for (const auto& [key, value] : added)
            attributes[key] = value;
    });
}

void SysMutableAttributedString::removeAttribute(std::string_view key, TyRange range) {
    changeRuns(range, [&](SysAttributes& attributes) {
        if (auto found = attributes.find(key); found != attributes.end())
            attributes.erase(found);
    });
}

void SysMutableAttributedString::setAttributes(SysAttributes replacement, TyRange range) {
    changeRuns(range, [&](SysAttributes& attributes) { attributes = replacement; });
}

void SysMutableAttributedString::appendAttributedString(const SysAttributedString& other) {
    std::string text = _text + other.string();
    // Text and runs are gathered before this string changes, so a string can be appended to
    // itself.
    std::vector<Run> runs = _runs;
    other.enumerateAttributesInRange({0, other.length()}, [&](const SysAttributes& attributes, TyRange run, bool&) {
        runs.push_back({run.length, attributes});
    });
    setText(std::move(text));
    _runs = std::move(runs);
    coalesce();
}

void SysMutableAttributedString::appendString(std::string_view text, const SysAttributes& attributes) {
    appendAttributedString(SysAttributedString(std::string(text), attributes));
}

} // namespace ludora
