#pragma once

#include "ludora/host/ui/SysViewController.h"

namespace ludora {

class SysPopoverController;
class SysView;

/// Where a popover's arrow may point, as bits.
enum SysPopoverArrowDirection : unsigned {
    SysPopoverArrowDirectionUp = 1 << 0,
    SysPopoverArrowDirectionDown = 1 << 1,
    SysPopoverArrowDirectionLeft = 1 << 2,
    SysPopoverArrowDirectionRight = 1 << 3,
    SysPopoverArrowDirectionAny = 0xf,
    SysPopoverArrowDirectionUnknown = 0xffffffffu,
};

class SysPopoverControllerDelegate {
public:
    virtual ~SysPopoverControllerDelegate() = default;
    /// A touch outside the popover is about to close it; false keeps it up.
    virtual bool popoverControllerShouldDismissPopover(SysPopoverController& popover) { return true; }
    /// The popover closed because of a touch outside it; closing it by code does not tell.
    virtual void popoverControllerDidDismissPopover(SysPopoverController& popover) {}
};

/// Shows a content controller in a framed box with an arrow that points at a rectangle, above
/// everything else of the rectangle's window. What is under it does not disappear. It is a
/// controller itself, the parent of its content.
class SysPopoverController : public SysViewController {
public:
    /// The frame's width around the content, and the arrow's length.
    static constexpr double border = 8;
    static constexpr double arrowLength = 13;
    /// What the popover keeps clear of at the window's edges.
    static constexpr double margin = 10;

    explicit SysPopoverController(Ref<SysViewController> content);
    void didConstruct() override;
    ~SysPopoverController() override;

    const Ref<SysViewController>& contentViewController() const { return _content; }
    void setContentViewControllerAnimated(Ref<SysViewController> content, bool animated);
    /// The content's size; the frame and arrow come on top.
    DwSize popoverContentSize() const { return _contentSize; }
    void setPopoverContentSizeAnimated(DwSize size, bool animated);
    Ref<SysPopoverControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<SysPopoverControllerDelegate>& delegate) { _delegate = delegate; }

    bool isPopoverVisible() const { return _visible; }
    /// Where the arrow points now; unknown while not shown.
    SysPopoverArrowDirection popoverArrowDirection() const { return _arrow; }
    /// Shows the popover next to `rect` (in `view`'s coordinates), its arrow in one of the
    /// directions allowed; shown already, it moves there.
    void presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const DwRect& rect, const Ref<SysView>& view,
                                                                      unsigned arrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);

    void loadView() override;

    /// A touch began outside the popover.
    void touchOutside();

private:
    void layoutPopover();
    void placeContent();

    Ref<SysViewController> _content;
    DwSize _contentSize{320, 480};
    WeakRef<SysPopoverControllerDelegate> _delegate;
    bool _visible = false;
    SysPopoverArrowDirection _arrow = SysPopoverArrowDirectionUnknown;
    unsigned _permitted = SysPopoverArrowDirectionAny;
    /// The target in window coordinates, and where the arrow's tip sits along its edge.
    DwRect _target;
    double _arrowOffset = 0;
    WeakRef<SysView> _anchorView;
    DwRect _anchorRect;
    Ref<SysView> _overlay;
    unsigned _generation = 0;
};

} // namespace ludora
