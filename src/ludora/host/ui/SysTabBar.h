#pragma once

#include "ludora/host/ui/SysView.h"

#include <functional>
#include <string>
#include <vector>

namespace ludora {

class SysImage;

/// The bar along the bottom of a tab bar controller: one item a screen, titled after it, the
/// selected one over the selection indicator. A tap on an item reports its index. It draws its own
/// pictures, or else the class-wide ones (`SysAppearance`), or else a look of the toolkit's own;
/// the items' titles take the class-wide title attributes.
class SysTabBar : public SysView {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    explicit SysTabBar(const DwRect& frame);

    const std::vector<std::string>& itemTitles() const { return _titles; }
    void setItemTitles(std::vector<std::string> titles);
    /// `npos` when none is selected.
    std::size_t selectedIndex() const { return _selected; }
    void setSelectedIndex(std::size_t index);
    /// Told the index of a tapped item.
    void setSelectionHandler(std::function<void(std::size_t)> handler) { _handler = std::move(handler); }

    Ref<SysImage> backgroundImage() const { return _background; }
    void setBackgroundImage(Ref<SysImage> image);
    Ref<SysImage> selectionIndicatorImage() const { return _indicator; }
    void setSelectionIndicatorImage(Ref<SysImage> image);
    /// What it draws now: its own pictures, else the class-wide ones; none for the toolkit's own.
    Ref<SysImage> currentBackgroundImage() const;
    Ref<SysImage> currentSelectionIndicatorImage() const;

    /// The items share the width evenly.
    DwRect rectForItemAtIndex(std::size_t index) const;

    void drawRect(const DwRect& rect) override;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    std::string accessibilityLabel() const override;

private:
    std::vector<std::string> _titles;
    std::size_t _selected = npos;
    std::function<void(std::size_t)> _handler;
    Ref<SysImage> _background;
    Ref<SysImage> _indicator;
};

} // namespace ludora
