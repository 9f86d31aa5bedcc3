#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <optional>

namespace ludora {

class LDUITheme;

/// What a view placed in a table cell answers. Contents are views (a `SysView` that also adopts this
/// interface); a cell or a controller finds the interface with a `dynamic_cast`.
///
/// A contents class may also offer `static double defaultRowHeight()`, the height of its usual row, which
/// sections read through `LDDefaultRowHeightOf<Contents>()`.
class LDTableViewCellContents {
public:
    virtual ~LDTableViewCellContents() = default;

    /// The cell is about to be shown for another row: drop what belongs to the old one.
    virtual void prepareForReuse() = 0;
    virtual Ref<LDUITheme> theme() const = 0;
    virtual void setTheme(Ref<LDUITheme> theme) = 0;

    /// The height the contents would like in an interface orientation; none when they have no say.
    virtual std::optional<double> preferredHeightForOrientation(int orientation) const { return std::nullopt; }
    /// Expensive content (pictures, for instance) has been prepared for the row: show it.
    virtual void refreshExpensiveContent() {}
    /// Where a delete confirmation button lies over the contents, in their coordinates; zero when none
    /// shows. The contents may keep their text clear of it.
    virtual DwRect confirmationButtonRect() const { return {}; }
    virtual void setConfirmationButtonRect(const DwRect& rect) {}
};

/// The usual row height of a contents class, when the class gives one.
template <class Contents> std::optional<double> LDDefaultRowHeightOf() {
    if constexpr (requires { Contents::defaultRowHeight(); })
        return Contents::defaultRowHeight();
    else
        return std::nullopt;
}

} // namespace ludora
