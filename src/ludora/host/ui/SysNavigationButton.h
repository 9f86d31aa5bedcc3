#pragma once

#include "ludora/host/ui/SysButton.h"

namespace ludora {

/// The buttons a navigation bar makes for its items: a bordered or done button, or the back
/// button with its pointed left end. It draws its own shape under its title.
class SysNavigationButton : public SysButton {
public:
    enum class Kind { plain, bordered, done, back };

    SysNavigationButton(Kind kind, std::string title);
    void didConstruct() override;

    Kind kind() const { return _kind; }
    /// Its height: 30, and 24 in a bar of a landscape handset.
    void setCompact(bool compact);

    DwSize sizeThatFits(DwSize size) const override;
    void drawRect(const DwRect& rect) override;
    DwRect contentRectForBounds(const DwRect& bounds) const override;
    void didMoveToSuperview() override;

protected:
    /// A picture set on the button itself, else the one its bar gives for the state (the normal
    /// state's when it has none for this one); with none the button draws its own shape.
    Ref<SysImage> _backgroundForStateUsesBackgroundForNormalState(unsigned state,
                                                                  bool* usesBackgroundForNormalState) override;

private:
    Kind _kind;
    std::string _title;
    bool _compact = false;
};

} // namespace ludora
