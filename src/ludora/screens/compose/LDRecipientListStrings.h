#pragma once

#include "ludora/host/base/SysObject.h"

#include <functional>
#include <string>
#include <vector>

namespace ludora {

class SysFont;

/// The one-line text of a collapsed recipient field: the names that fit `width` in `font`,
/// separated by commas, then how many more there are; when not even the first fits, only the
/// count of recipients.
std::string ld_commaSeparatedRecipientListWithWidthForFont(const std::vector<std::string>& texts, double width,
                                                           const Ref<SysFont>& font);

/// The same with each element's text given by `text`.
template <class T>
std::string
ld_commaSeparatedRecipientListWithWidthForFontUsingSelector(const std::vector<T>& items, double width,
                                                            const Ref<SysFont>& font,
                                                            const std::function<std::string(const T&)>& text) {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const T& item : items)
        texts.push_back(text(item));
    return ld_commaSeparatedRecipientListWithWidthForFont(texts, width, font);
}

/// The same with each object's description.
template <class T>
std::string ld_commaSeparatedRecipientListWithWidthForFont(const std::vector<Ref<T>>& items, double width,
                                                           const Ref<SysFont>& font) {
    return ld_commaSeparatedRecipientListWithWidthForFontUsingSelector<Ref<T>>(
        items, width, font, [](const Ref<T>& item) { return item ? item->description() : std::string(); });
}

} // namespace ludora
