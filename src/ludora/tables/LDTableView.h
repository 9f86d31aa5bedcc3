#pragma once

#include "ludora/controls/LDViewAdditions.h"
#include "ludora/host/ui/SysTableView.h"

#include <cstdint>

namespace ludora {

class LDBackgroundView;
class SysImage;

/// What lies behind a table's rows.
enum class LDTableBackgroundStyle : std::int32_t {
    /// The theme's ground for the table's orientation.
    themed = 0,
    /// The theme's dark tiled ground.
    darkTiled = 1,
    /// No picture.
    none = 2,
};

/// The table of the library's table screens. Over the host table it tiles the theme's ground behind the
/// rows, keeps a status area (`LDBackgroundView`) that follows the scroll position and the table header,
/// moves the screen's top shadow below the visible part of the header, can pin the header, tells rows of
/// columns how many columns fit, remembers where the last touch began and counts reloads, so that work
/// that finishes late can tell whether the table was reloaded meanwhile.
class LDTableView : public SysTableView {
public:
    explicit LDTableView(const DwRect& frame = {}, SysTableViewStyle style = SysTableViewStyle::plain);
    void didConstruct() override;

    /// The content size, whatever is offered.
    DwSize sizeThatFits(DwSize size) const override;
    /// How many columns of `defaultColumnWidth` fit beside the side insets; at least 1.
    int defaultColumnCount() const;
    /// The host's on a tablet; on a handset 8 in portrait and 88 when wider than high.
    double _backgroundInset() const override;
    /// The header view's frame, or the zero rectangle without a visible header.
    virtual DwRect tableHeaderFrame() const;
    /// Places the top shadow, the header (pinned or not) and the scroll indicators for the offset.
    void updateShadowViews();
    /// Picks the ground, tiles it over the bounds and moves the status area below the header.
    void updateBackground();

    void setContentOffset(DwPoint offset) override;
    void setBounds(const DwRect& bounds) override;
    /// Once the header has scrolled away a resize keeps the scroll position.
    void setFrame(const DwRect& frame) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    bool usesVariableMargins() const override;
    bool canBecomeFirstResponder() const override { return _becomeFirstResponderOnTouch; }
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    /// Raises `loadingSequenceNumber` first.
    void reloadData() override;

    /// The status area behind the rows; none when the background view was replaced by another kind.
    Ref<LDBackgroundView> statusView() const;

    /// The controller's shadow view, which sits outside the scrolling content.
    const Ref<SysView>& topShadowView() const { return _topShadowView; }
    void setTopShadowView(Ref<SysView> view);
    bool shouldPlaceShadowBelowTableHeader() const { return _shouldPlaceShadowBelowTableHeader; }
    void setShouldPlaceShadowBelowTableHeader(bool below) { _shouldPlaceShadowBelowTableHeader = below; }
    /// Kept for callers; the table does not read it.
    double shadowInset() const { return _shadowInset; }
    void setShadowInset(double inset) { _shadowInset = inset; }
    const LDBackgroundTiles& backgroundTiles() const { return _backgroundTiles; }
    void setBackgroundTiles(LDBackgroundTiles tiles) { _backgroundTiles = std::move(tiles); }
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }
    /// Moves the status area further up by its height; read at the next `updateBackground`.
    DwSize statusOffsetShift() const { return _statusOffsetShift; }
    void setStatusOffsetShift(DwSize shift) { _statusOffsetShift = shift; }
    /// A finished touch makes the table the first responder, which ends editing elsewhere.
    bool becomeFirstResponderOnTouch() const { return _becomeFirstResponderOnTouch; }
    void setBecomeFirstResponderOnTouch(bool become) { _becomeFirstResponderOnTouch = become; }
    LDTableBackgroundStyle backgroundStyle() const { return _backgroundStyle; }
    void setBackgroundStyle(LDTableBackgroundStyle style);
    double defaultColumnWidth() const { return _defaultColumnWidth; }
    void setDefaultColumnWidth(double width) { _defaultColumnWidth = width; }
    /// Above 0: that many points of the header stay in view once it has scrolled away.
    double tableHeaderPinnedHeight() const { return _tableHeaderPinnedHeight; }
    void setTableHeaderPinnedHeight(double height) { _tableHeaderPinnedHeight = height; }
    /// The header stays at the top when the table is pulled down.
    bool shouldPinHeaderToTop() const { return _shouldPinHeaderToTop; }
    void setShouldPinHeaderToTop(bool pin) { _shouldPinHeaderToTop = pin; }
    bool shouldAdjustScrollInsetsForTableHeader() const { return _shouldAdjustScrollInsetsForTableHeader; }
    void setShouldAdjustScrollInsetsForTableHeader(bool adjust) { _shouldAdjustScrollInsetsForTableHeader = adjust; }
    /// Where the last one-finger touch began, in the table's coordinates.
    DwPoint lastTouchStartedAt() const { return _lastTouchStartedAt; }
    /// Raised by one at every reload, wrapping.
    std::uint32_t loadingSequenceNumber() const { return _loadingSequenceNumber; }
    /// Turns the host's margins that grow with the width off.
    bool shouldOverrideTableFooterGroupPadding() const { return _shouldOverrideTableFooterGroupPadding; }
    void setShouldOverrideTableFooterGroupPadding(bool value) { _shouldOverrideTableFooterGroupPadding = value; }

private:
    void updateBackgroundImageWithBounds(const DwRect& bounds);
    void layoutTilesWithBounds(const DwRect& bounds, DwPoint offset);
    /// The header's height when it shows, else 0.
    double visibleHeaderHeight() const;

    Ref<SysView> _topShadowView;
    bool _shouldPlaceShadowBelowTableHeader = false;
    double _shadowInset = 0;
    LDBackgroundTiles _backgroundTiles;
    Ref<SysImage> _backgroundImage;
    DwSize _statusOffsetShift;
    bool _becomeFirstResponderOnTouch = true;
    LDTableBackgroundStyle _backgroundStyle = LDTableBackgroundStyle::themed;
    double _defaultColumnWidth = 300.0;
    double _tableHeaderPinnedHeight = 0;
    bool _shouldPinHeaderToTop = true;
    bool _shouldAdjustScrollInsetsForTableHeader = true;
    DwPoint _lastTouchStartedAt;
    std::uint32_t _loadingSequenceNumber = 0;
    bool _shouldOverrideTableFooterGroupPadding = false;
};

} // namespace ludora
