#pragma once

#include "ludora/host/ui/SysDefaultKeyboardInput.h"

#include <optional>
#include <string>

namespace ludora {

class LDAtomBackgroundView;
class LDUITheme;
class SysImage;
class SysLabel;

/// A rounded pill that shows one name, as the recipient field shows each recipient. It takes the
/// keys of a hardware keyboard while it is first responder. Selected, it shows white text on the
/// selected picture.
class LDAtomView : public SysDefaultKeyboardInput {
public:
    LDAtomView(const DwRect& frame, Ref<LDUITheme> theme);
    ~LDAtomView() override;
    void didConstruct() override;

    /// The background's picture, chosen first when it has none.
    Ref<SysImage> backgroundImage();
    virtual std::optional<std::string> title() const;
    /// Also sizes the label to fit.
    void setTitle(std::optional<std::string> title);
    void setShowsDisclosure(bool shows);
    void updateBackgroundViewImage();
    void updateTextColor();
    bool invalidAddress() const { return _invalidAddress; }
    /// Refreshes the background, which depends on the selection only.
    void setInvalidAddress(bool invalid);
    bool selected() const { return _selected; }
    void setSelected(bool selected);
    void showBackground(bool show);

    void layoutSubviews() override;
    /// Never narrower than 25 points, nor wider than the background picture or `size`; without a
    /// background picture, nothing.
    DwSize sizeThatFits(DwSize size) const override;

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    const Ref<LDAtomBackgroundView>& backgroundView() const { return _background; }
    const Ref<SysLabel>& label() const { return _label; }

    static double defaultHeight() { return 25; }
    static double horizontalPadding() { return 12; }

private:
    Ref<LDAtomBackgroundView> _background;
    Ref<LDUITheme> _theme;
    Ref<SysLabel> _label;
    bool _disclosure = false;
    bool _invalidAddress = false;
    bool _selected = false;
};

} // namespace ludora
