#pragma once

#include "ludora/host/ui/SysTextField.h"

namespace ludora {

/// The text field of a search bar: a rounded white field with a magnifying glass at its left and
/// a clear button while it is edited. A background image (its own, or the one its bar gives it)
/// replaces the drawn field and the glass. Return reads "Search".
class SysSearchField : public SysTextField {
public:
    SysSearchField();
    explicit SysSearchField(const DwRect& frame);

    /// The room the glass takes at the left of the text.
    static constexpr double glassWidth = 26;

    DwRect textRectForBounds(const DwRect& bounds) const override;
    DwRect clearButtonRectForBounds(const DwRect& bounds) const override;
    void drawRect(const DwRect& rect) override;

private:
    /// The image drawn under the text: the field's own, else its bar's for the field's state.
    Ref<SysImage> backgroundForDrawing() const;
    void drawField(DwContext& context) const;
};

} // namespace ludora
