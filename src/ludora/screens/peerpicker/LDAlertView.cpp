/*
 * Shows one content view at a time inside a stretchable picture, in place of the host alert's own
 * subviews. A change of content takes the old view out, fits the alert's height to the new one and
 * brings that in, with or without animation. With animation the new view becomes the current
 * content only when its entrance ends, and a notification is then posted. The picture's size sets
 * the starting frame and the preferred content size.
 */
#include "ludora/screens/peerpicker/LDAlertView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// The row of the background picture that stretches when the alert grows.
constexpr int stretchRow = 89;

// The centre is given in the area's own coordinates, so the view must be a direct subview of the
// area or about to become one.
void centreIn(const Ref<SysView>& view, const Ref<SysView>& area) {
    DwSize size = area->frame().size;
    view->setCenter({size.width / 2, size.height / 2});
}

} // namespace

const Ref<SysImage>& LDAlertView::backgroundImage() {
    // The picture is loaded on first use and shared by all alerts. The holder is never deleted, so
    // it stays valid while the program shuts down.
    static auto* image = new Ref<SysImage>(SysImageNamed("ar_bg_1piece", LDLudoraBundle()));
    return *image;
}

DwSize LDAlertView::preferredContentViewSize() {
    const Ref<SysImage>& image = backgroundImage();
    if (!image)
        return {};
    DwSize size = image->size();
    // These margins must match the clipping view made in didConstruct: 8 at each side, 6 above and
    // 14 below.
    return {size.width - 16, size.height - 20};
}

LDAlertView::LDAlertView()
    : SysAlertView(std::nullopt, std::nullopt, {}, std::nullopt) {}

void LDAlertView::didConstruct() {
    SysAlertView::didConstruct();
    // Nothing of the host's alert is used: its labels go.
    std::vector<Ref<SysView>> made = subviews();
    // The loop runs over a copy of the list, as each removal changes the alert's own subviews.
    for (const Ref<SysView>& view : made)
        view->removeFromSuperview();
    const Ref<SysImage>& image = backgroundImage();
    DwSize size = image ? image->size() : DwSize{};
    setFrame({0, 0, size.width, size.height});
    setClipsToBounds(true);
    // Stays in the middle when the screen turns.
    setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin | SysViewAutoresizingFlexibleRightMargin |
                        SysViewAutoresizingFlexibleTopMargin | SysViewAutoresizingFlexibleBottomMargin);
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);

    Ref<SysImage> stretched =
        image ? image->stretchableImageWithLeftCapWidthTopCapHeight(int(size.width / 2), stretchRow) : nullptr;
    _backgroundView = make<SysImageView>(DwRect{0, 0, size.width, size.height});
    _backgroundView->setImage(stretched);
    // The stretch area is given in fractions of the picture: at a height of 200, row 89 starts at
    // 0.445 and is 0.005 high. The lower bound of 1 avoids a division by zero when the picture is
    // missing.
    _backgroundView->setContentStretch({0, stretchRow / std::max(1.0, size.height), 1, 1 / std::max(1.0, size.height)});
    _backgroundView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    _backgroundView->setOpaque(false);
    addSubview(_backgroundView);

    _clipView = make<SysView>(DwRect{8, 6, size.width - 16, size.height - 20});
    _clipView->setClipsToBounds(true);
    _clipView->setOpaque(false);
    // The clipping view grows and shrinks with the alert by the same amount, which resizeFor
    // relies on.
    _clipView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    addSubview(_clipView);
}

void LDAlertView::setFrame(const DwRect& frame) {
    // Only the origin is rounded, so that the alert starts on whole points; an origin of 20.5
    // becomes 21 and the size is kept.
    SysAlertView::setFrame({std::round(frame.origin.x), std::round(frame.origin.y), frame.width(), frame.height()});
}

void LDAlertView::layoutAnimated(bool) {
    _updateFrameForDisplay();
    // The centre must be read after the frame has been updated, as the shift of 6 upwards starts
    // from the new place.
    DwPoint centre = center();
    setCenter({centre.x, centre.y - 6});
}

void LDAlertView::setContentViewAnimated(const Ref<SysView>& view, bool animated) {
    if (view == _contentView)
        return;
    _replaceContentViewAnimated(view, animated);
    // An animated change leaves the old view as the current content until
    // _changePanelInAnimationDidStop replaces it.
    if (!animated)
        _contentView = view;
}

void LDAlertView::_replaceContentViewAnimated(const Ref<SysView>& view, bool animated) {
    Ref<SysView> old = _contentView;
    // The completion handlers hold this reference, so the alert lives until both animations have
    // ended.
    Ref<LDAlertView> me = std::static_pointer_cast<LDAlertView>(self<SysView>());
    if (old) {
        if (animated) {
            SysViewAnimationOptions out;
            out.duration = outSeconds;
            out.curve = SysViewAnimationCurve::easeOut;
            SysView::animateWithOptions(
                out,
                [old] {
                    old->setTransform(DwTransform::scaling(0.25, 0.25));
                    old->setAlpha(0);
                },
                [me, old](bool) { me->_changePanelOutAnimationDidStop(old); });
        } else {
            old->removeFromSuperview();
        }
    }
    // With no new view the old one just leaves; the alert keeps its height and no notification is
    // posted.
    if (!view)
        return;
    // Needed even though resizeFor centres too, because that returns early when the heights
    // already agree.
    centreIn(view, _clipView);
    resizeFor(view, old, animated);
    _clipView->addSubview(view);
    if (!animated)
        return;
    // The starting state is set outside the animation: the view comes in transparent and a tenth
    // too large, then settles to normal.
    view->setAlpha(0);
    view->setTransform(DwTransform::scaling(1.1, 1.1));
    SysViewAnimationOptions in;
    in.delay = inDelay;
    in.duration = inSeconds;
    in.curve = SysViewAnimationCurve::easeOut;
    SysView::animateWithOptions(
        in,
        [view] {
            view->setTransform(DwTransform());
            view->setAlpha(1);
        },
        [me, view, old](bool) { me->_changePanelInAnimationDidStop(view, old); });
}

// Changes the alert's height by the difference between the view and the clipping area, keeping its
// middle in place. A view of 240 in an area of 180 gives 60: the top moves up by 30 and the height
// grows by 60, as far as maximumHeight permits.
void LDAlertView::resizeFor(const Ref<SysView>& view, const Ref<SysView>& old, bool animated) {
    double delta = view->frame().height() - _clipView->frame().height();
    if (delta == 0)
        return;
    delta = std::max(delta, -preferredContentViewSize().height);
    if (delta > 0)
        delta = std::min(delta, maximumHeight - frame().height());
    auto resize = [this, old, view, delta] {
        DwRect f = frame();
        setFrame({f.origin.x, f.origin.y - delta / 2, f.width(), f.height() + delta});
        // Both views are centred after the new frame is set, since the clipping area has its new
        // size only then.
        if (old)
            centreIn(old, _clipView);
        centreIn(view, _clipView);
    };
    if (animated) {
        SysViewAnimationOptions grow;
        grow.duration = resizeSeconds;
        grow.curve = SysViewAnimationCurve::easeOut;
        SysView::animateWithOptions(grow, resize);
    } else {
        resize();
    }
}

void LDAlertView::fitContentView() {
    // A view that is not in the clipping area is left alone, for instance one already moved
    // elsewhere.
    if (!_contentView || _contentView->superview() != _clipView)
        return;
    // Its layout put it back at the top left of the clipping area.
    centreIn(_contentView, _clipView);
    resizeFor(_contentView, nullptr, false);
}

// Takes the old view out only if it is still in the clipping area; one that has meanwhile been
// placed elsewhere stays there and just gets its normal look back.
void LDAlertView::_changePanelOutAnimationDidStop(const Ref<SysView>& oldView) {
    constexpr const char* name = "LDAlertView::_changePanelOutAnimationDidStop";
    LDPeerPickerTraceLine(name, "");
    if (!oldView)
        return;
    LDPeerPickerTraceLine(name, "set contentView back to normal.");
    // Put back as it was, so that the panel can be shown again later. The caller holds it meanwhile.
    if (oldView->superview() == _clipView)
        oldView->removeFromSuperview();
    oldView->setTransform(DwTransform());
    oldView->setAlpha(1);
}

void LDAlertView::_changePanelInAnimationDidStop(const Ref<SysView>& newView, const Ref<SysView>& oldView) {
    LDPeerPickerTraceLine("LDAlertView::_changePanelInAnimationDidStop", "");
    SysDictionary info;
    info[LDAlertViewNewContentViewUserInfoKey] = SysValue(newView);
    // The old view's key is missing when there was no content before, so observers must allow for
    // that.
    if (oldView)
        info[LDAlertViewOldContentViewUserInfoKey] = SysValue(oldView);
    // Set before the post, so that an observer asking for the content gets the new view.
    _contentView = newView;
    SysNotificationCenter::defaultCenter().post(LDAlertViewDidFinishAnimatingNotification, self<SysObject>(),
                                                std::move(info));
}

} // namespace ludora
