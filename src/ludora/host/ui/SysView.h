#pragma once

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/ui/SysLayer.h"
#include "ludora/host/ui/SysResponder.h"
#include "ludora/host/ui/SysViewAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace ludora {

class SysColor;
class SysGestureRecognizer;
class SysTouch;
class SysViewAnimator;

/// Which parts of a view stretch when its superview's size changes, as bits.
enum SysViewAutoresizing : unsigned {
    SysViewAutoresizingNone = 0,
    SysViewAutoresizingFlexibleLeftMargin = 1 << 0,
    SysViewAutoresizingFlexibleWidth = 1 << 1,
    SysViewAutoresizingFlexibleRightMargin = 1 << 2,
    SysViewAutoresizingFlexibleTopMargin = 1 << 3,
    SysViewAutoresizingFlexibleHeight = 1 << 4,
    SysViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

/// How a view's drawing fits a size it was not drawn at.
enum class SysViewContentMode {
    scaleToFill = 0,
    scaleAspectFit = 1,
    scaleAspectFill = 2,
    redraw = 3,
    center = 4,
    top = 5,
    bottom = 6,
    left = 7,
    right = 8,
    topLeft = 9,
    topRight = 10,
    bottomLeft = 11,
    bottomRight = 12,
};

/// What a view is to assistive technology and to tests, as bits.
enum SysAccessibilityTraits : unsigned {
    SysAccessibilityTraitNone = 0,
    SysAccessibilityTraitButton = 1 << 0,
    SysAccessibilityTraitLink = 1 << 1,
    SysAccessibilityTraitImage = 1 << 2,
    SysAccessibilityTraitSelected = 1 << 3,
    SysAccessibilityTraitStaticText = 1 << 6,
};

/// A rectangle of a retained tree of views. Its frame is in its superview's bounds coordinates;
/// its bounds give its own coordinates (the origin is what shows at its top left). Changes ask for
/// layout and drawing, which the window does once before it draws, and only for what asked.
/// Views live on the main thread.
class SysView : public SysResponder {
public:
    SysView();
    explicit SysView(const DwRect& frame);
    ~SysView() override;

    // Geometry. `setFrame` and `setBounds` are called by the toolkit itself, also with an
    // unchanged value (autoresizing, layout), so an override sees every placement.
    DwRect frame() const;
    /// With a transform other than the identity, only the centre moves.
    virtual void setFrame(const DwRect& frame);
    const DwRect& bounds() const { return _bounds; }
    virtual void setBounds(const DwRect& bounds);
    DwPoint center() const { return _center; }
    void setCenter(DwPoint center);
    const DwTransform& transform() const { return _transform; }
    void setTransform(const DwTransform& transform);
    /// The frame as the screen shows it now, in the middle of an animation too.
    DwRect presentationFrame() const;
    double presentationAlpha() const;

    // The tree.
    Ref<SysView> superview() const { return _superview.lock(); }
    const std::vector<Ref<SysView>>& subviews() const { return _subviews; }
    /// The window at the root of this view's tree; none when it is in no window.
    Ref<SysWindow> window() const;
    /// Adds it in front of the others, taking it from its old superview; already here, it comes to the front.
    void addSubview(const Ref<SysView>& view);
    void insertSubviewAtIndex(const Ref<SysView>& view, std::size_t index);
    void insertSubviewBelowSubview(const Ref<SysView>& view, const Ref<SysView>& sibling);
    void insertSubviewAboveSubview(const Ref<SysView>& view, const Ref<SysView>& sibling);
    void bringSubviewToFront(const Ref<SysView>& view);
    void sendSubviewToBack(const Ref<SysView>& view);
    virtual void removeFromSuperview();
    bool isDescendantOfView(const SysView* view) const;
    /// Called after the view (or an ancestor) has entered or left a window.
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}

    // Looks.
    bool isHidden() const { return _hidden; }
    virtual void setHidden(bool hidden);
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    /// Stored and read back only: an opaque view paints no background of its own.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    /// Fills the bounds under everything else; a pattern colour repeats from the view's top left.
    const Ref<SysColor>& backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Ref<SysColor> color);
    /// Off by default: subviews may draw outside the bounds.
    bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips);
    SysViewContentMode contentMode() const { return _contentMode; }
    void setContentMode(SysViewContentMode mode);
    /// The part of the drawing that stretches, in units; stored only.
    const DwRect& contentStretch() const { return _contentStretch; }
    void setContentStretch(const DwRect& stretch) { _contentStretch = stretch; }
    SysLayer& layer() { return _layer; }
    const SysLayer& layer() const { return _layer; }

    // Layout.
    unsigned autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { _autoresizingMask = mask; }
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool value) { _autoresizesSubviews = value; }
    void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    /// Lays out this view, if it asked, and then its subviews that asked. Safe to call from inside
    /// its own layout (it does nothing then) and from `drawRect`.
    virtual void layoutIfNeeded();
    /// Places the subviews; the default does nothing (autoresizing has already run).
    virtual void layoutSubviews() {}
    /// The size that suits the view within `size`; the default is the current size.
    virtual DwSize sizeThatFits(DwSize size) const { return _bounds.size; }
    /// Resizes to `sizeThatFits`, keeping the origin.
    virtual void sizeToFit();

    // Drawing.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const DwRect& rect);
    bool needsDisplay() const { return _needsDisplay; }
    /// Draws the view's own content into the current context (`DwContext::current()`), in its
    /// bounds coordinates, over a transparent picture of its own. A view that draws overrides it
    /// without calling this one: the default draws nothing and lets the toolkit keep no picture.
    virtual void drawRect(const DwRect& rect);

    // Touches.
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    /// While an exclusive view is touched, no other view of its window gets a new touch, and it gets
    /// none while other views are touched.
    bool isExclusiveTouch() const { return _exclusiveTouch; }
    void setExclusiveTouch(bool value) { _exclusiveTouch = value; }
    /// The deepest visible, interactive view under the point (in this view's coordinates); none
    /// when the point is outside. An override may answer a view outside the tree; it gets the touch.
    virtual Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event);
    virtual bool pointInsideWithEvent(DwPoint point, const Ref<SysEvent>& event) const;
    /// Owned by the view; they watch the touches that begin on it or its subviews.
    void addGestureRecognizer(const Ref<SysGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const Ref<SysGestureRecognizer>& recognizer);
    const std::vector<Ref<SysGestureRecognizer>>& gestureRecognizers() const { return _gestureRecognizers; }
    /// Sees each touch on this view or a descendant before that view gets it, innermost view first,
    /// in every phase. Answering true while the touch moves takes it over: the view it began on gets
    /// `touchesCancelledWithEvent`, and from then on only this call sees the touch, to its end. A
    /// scroll view follows a finger that began on one of its rows this way. The default takes nothing.
    virtual bool observeTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) { return false; }

    // Coordinates. A null view means the window's coordinates.
    DwPoint convertPointToView(DwPoint point, const Ref<SysView>& view) const;
    DwPoint convertPointFromView(DwPoint point, const Ref<SysView>& view) const;
    DwRect convertRectToView(const DwRect& rect, const Ref<SysView>& view) const;
    DwRect convertRectFromView(const DwRect& rect, const Ref<SysView>& view) const;

    // Finding.
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    /// This view or the first descendant, depth first, with the tag.
    Ref<SysView> viewWithTag(int tag);

    // Accessibility, also what tests find views by. Controls and labels answer their text.
    virtual std::string accessibilityLabel() const { return _accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { _accessibilityLabel = std::move(label); }
    virtual unsigned accessibilityTraits() const { return _accessibilityTraits; }
    void setAccessibilityTraits(unsigned traits) { _accessibilityTraits = traits; }
    virtual bool isAccessibilityElement() const { return _isAccessibilityElement; }
    void setIsAccessibilityElement(bool value) { _isAccessibilityElement = value; }

    // Animation.
    /// Animates the changes that `animations` makes to frames, bounds, centres, transforms and
    /// alpha. The model values change at once.
    static void animateWithOptions(const SysViewAnimationOptions& options, const std::function<void()>& animations,
                                   SysViewAnimationCompletion completion = nullptr);
    static void animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                        SysViewAnimationCompletion completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& changes);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    /// Whether a value of this view is moving on screen.
    bool isAnimating() const;

    /// The controller whose view this is; it comes after the view in the responder chain.
    void setViewController(WeakRef<SysResponder> controller) { _viewController = std::move(controller); }
    Ref<SysResponder> viewController() const { return _viewController.lock(); }
    Ref<SysResponder> nextResponder() const override;
    Ref<SysWindow> windowForFirstResponder() const override { return window(); }

    std::string description() const override;

private:
    friend class SysWindow;
    friend class SysViewAnimator;
    friend class SysViewRenderer;
    friend class SysLayer;

    void applyBounds(const DwRect& bounds);
    void autoresizeSubviewsFrom(DwSize oldSize);
    void attach(const Ref<SysView>& view, std::size_t index);
    void detachFromSuperview();
    void notifyWindowChange(const Ref<SysWindow>& oldWindow);
    void markAncestorsForLayout();
    void markAncestorsForDisplay();
    /// Tells the window that the area this view and its subviews cover must be drawn again.
    void invalidateArea();
    /// Also where the animated views among this one and its subviews were last drawn, which the
    /// screen still shows when they leave before the window has drawn again.
    void invalidateDrawnArea();
    void addDrawnAreas(SysWindow& window) const;
    /// From this view's bounds coordinates to its superview's, as the model or the screen has it.
    DwTransform transformToSuperview(bool presentation) const;
    /// From this view's bounds coordinates to the screen's.
    DwTransform transformToScreen(bool presentation) const;
    /// The screen area of this view and its subviews.
    DwRect screenArea(bool presentation) const;
    void addScreenArea(const DwTransform& toScreen, DwRect& area, bool presentation) const;

    WeakRef<SysView> _superview;
    std::vector<Ref<SysView>> _subviews;
    DwPoint _center;
    DwRect _bounds;
    DwTransform _transform;
    double _alpha = 1;
    bool _hidden = false;
    bool _opaque = true;
    bool _clipsToBounds = false;
    bool _userInteractionEnabled = true;
    bool _exclusiveTouch = false;
    bool _autoresizesSubviews = true;
    bool _isAccessibilityElement = false;
    unsigned _autoresizingMask = SysViewAutoresizingNone;
    unsigned _accessibilityTraits = SysAccessibilityTraitNone;
    SysViewContentMode _contentMode = SysViewContentMode::scaleToFill;
    DwRect _contentStretch{0, 0, 1, 1};
    Ref<SysColor> _backgroundColor;
    SysLayer _layer{*this};
    int _tag = 0;
    std::string _accessibilityLabel;
    WeakRef<SysResponder> _viewController;
    std::vector<Ref<SysGestureRecognizer>> _gestureRecognizers;

    bool _needsLayout = true;
    bool _descendantNeedsLayout = false;
    bool _inLayout = false;
    bool _needsDisplay = true;
    bool _descendantNeedsDisplay = false;
    /// Known once the default `drawRect` has run for this view: it keeps no picture.
    bool _drawsNothing = false;
    Ref<DwImage> _drawing;

    /// What moves on screen, and the screen area it covered when last drawn.
    std::unique_ptr<SysViewAnimator> _animator;
};

} // namespace ludora
