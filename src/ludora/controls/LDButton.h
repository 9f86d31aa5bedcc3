#pragma once

#include "ludora/host/ui/SysButton.h"

#include <cstdint>

namespace ludora {

class LDUITheme;

/// The eight looks of the library's buttons: a ribbon of one of three sizes, a title coloured for a
/// table or for a header, and a large or a small title font. Any other value looks and sizes as
/// `largeRibbon`.
enum class LDButtonKind : std::int32_t {
    largeRibbon = 0,
    largeRibbonOnHeader = 1,
    smallRibbon = 2,
    smallRibbonOnHeader = 3,
    smallAlternateRibbon = 4,
    smallAlternateRibbonOnHeader = 5,
    smallRibbonLargeTitle = 6,
    smallRibbonLargeTitleOnHeader = 7,
};

/// The ribbon picture a button is drawn on.
enum class LDButtonAppearance : std::int32_t { largeRibbon = 0, smallRibbon = 1, smallAlternateRibbon = 2 };

/// A host button in the theme's ribbon look. The look always comes from the shared theme, and the kind
/// alone decides whether the title is coloured for a header.
class LDButton : public SysButton {
public:
    /// The theme and the header flag are taken for the callers' sake and not used.
    explicit LDButton(Ref<LDUITheme> theme = nullptr, LDButtonKind kind = LDButtonKind::largeRibbon,
                      bool headerBackground = false);

    SysButtonType buttonType() const override { return SysButtonType::custom; }

    /// Applies the look of the fields as they are now; the setters below do not.
    void updateButtonAppearance();

    /// The title's width plus the kind's margin (at least 80, at most a positive `size.width`) and the
    /// kind's height.
    DwSize sizeThatFits(DwSize size) const override;
    /// A ribbon that cannot stretch in height keeps its own, centred in a taller button.
    DwRect backgroundRectForBounds(const DwRect& bounds) const override;

    LDButtonKind buttonKind() const { return _buttonKind; }
    void setButtonKind(LDButtonKind kind) { _buttonKind = kind; }
    bool onHeaderBackground() const { return _onHeaderBackground; }
    void setOnHeaderBackground(bool onHeader) { _onHeaderBackground = onHeader; }
    LDButtonAppearance buttonAppearance() const { return _buttonAppearance; }
    void setButtonAppearance(LDButtonAppearance appearance) { _buttonAppearance = appearance; }
    bool shouldUseSmallFont() const { return _shouldUseSmallFont; }
    void setShouldUseSmallFont(bool small) { _shouldUseSmallFont = small; }

    void didConstruct() override;

protected:
    struct NoKind {};
    /// A plain host button of that frame, with no kind applied: for subclasses that draw themselves.
    LDButton(NoKind, const DwRect& frame);

private:
    LDButtonKind _buttonKind = LDButtonKind::largeRibbon;
    bool _onHeaderBackground = false;
    LDButtonAppearance _buttonAppearance = LDButtonAppearance::largeRibbon;
    bool _shouldUseSmallFont = false;
    bool _appliesKind = false;
};

} // namespace ludora
