#pragma once

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysView.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace ludora {

class SysViewController;

/// Posted with the window that was key when another one becomes key.
inline constexpr const char* SysWindowDidResignKeyNotification = "SysWindowDidResignKey";
/// Posted with the window that has just become key.
inline constexpr const char* SysWindowDidBecomeKeyNotification = "SysWindowDidBecomeKey";

/// The root of a tree of views, drawn over the game. It draws into a premultiplied picture of
/// the screen (its size in points at the screen's scale), transparent where no view covers it,
/// and takes plain input events, answering whether it used them. At rest it draws nothing and
/// asks for nothing: a change calls the redraw handler once, and `render` does the work.
class SysWindow : public SysView {
public:
    /// A window over the whole main screen.
    SysWindow();
    explicit SysWindow(const DwRect& frame);
    ~SysWindow() override;

    /// The windows that exist, oldest first.
    static std::vector<Ref<SysWindow>> windows();
    static Ref<SysWindow> keyWindow();
    /// The window that was key before, if any, is told it resigned; nothing is told when this one
    /// already was key.
    virtual void makeKeyWindow();
    virtual void makeKeyAndVisible();
    bool isKeyWindow() const;

    /// The controller whose view fills the window, behind everything else. Replacing it takes the
    /// old root's view out, with whatever that root presents, and keeps them as they were for a
    /// later return. Touches on a root view without a background colour are the game's.
    const Ref<SysViewController>& rootViewController() const { return _rootViewController; }
    void setRootViewController(Ref<SysViewController> controller);
    /// Hiding the window makes the screens on it disappear, and showing it makes them appear.
    void setHidden(bool hidden) override;
    /// Turns the interface when the screen on top allows it (and, where it forbids mixed
    /// orientations, its presenter too): the window takes the orientation's transform and bounds
    /// in an animation of `duration`, and every screen on it hears the rotation calls. False when
    /// one of them refuses.
    bool rotateToInterfaceOrientation(SysInterfaceOrientation orientation, double duration = 0.3);
    /// Anything the game hangs on the window; not owned.
    Ref<SysObject> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<SysObject>& delegate) { _delegate = delegate; }

    /// The first responder, for keys and text; none when no one is.
    Ref<SysResponder> firstResponder() const { return _firstResponder.lock(); }

    // Input.
    /// Delivers one event. True when the toolkit used it; false when it is the game's (a touch that
    /// no view of the window took, a key no responder handled).
    bool sendInputEvent(const SysInputEvent& event);
    /// Between points of the screen and of the window, which differ for a moved or turned window.
    DwPoint windowPointForScreenPoint(DwPoint point) const;
    DwPoint screenPointForWindowPoint(DwPoint point) const;
    /// Cancels every touch in progress.
    void cancelAllTouches();

    // Drawing.
    struct RenderResult {
        /// Whether anything was drawn.
        bool changed = false;
        /// What was drawn, in points of the screen.
        DwRect changedRect;
    };
    /// Lays out and draws what changed since the last call. Cheap when nothing did.
    RenderResult render();
    /// The picture, as the last `render` left it; none before the first.
    const Ref<DwContext>& buffer() const { return _buffer; }
    /// Whether `render` has anything to do. It stays true after a render while an animation
    /// runs: render again on the next frame.
    bool needsRender() const { return _renderRequested; }
    /// Called (on the main thread) when the window, having been at rest, has something to draw;
    /// the game may then wake its loop.
    void setNeedsRenderHandler(std::function<void()> handler) { _needsRenderHandler = std::move(handler); }

    Ref<SysResponder> nextResponder() const override { return nullptr; }
    /// Made on first use; shared by the window's responders.
    Ref<SysUndoManager> undoManager() const override;
    void didConstruct() override { registerWindow(); }

private:
    friend class SysView;
    friend class SysResponder;
    friend class SysViewAnimator;
    friend class SysLayer;

    void registerWindow();
    void setFirstResponder(const Ref<SysResponder>& responder) { _firstResponder = responder; }
    void addDamage(const DwRect& rect);
    void requestRender();
    void animationStarted(const Ref<SysView>& view);
    bool sendTouchEvent(const SysInputEvent& event);
    /// Shows the touch to the views under it that watch touches; true when one of them has it.
    bool blockedByExclusiveTouch(const Ref<SysView>& hit) const;
    bool offerTouchToObservers(const Ref<SysTouch>& touch, const Ref<SysEvent>& event);
    bool passesTouchesThrough(const Ref<SysView>& hit) const;

    Ref<SysViewController> _rootViewController;
    mutable Ref<SysUndoManager> _undoManager;
    WeakRef<SysObject> _delegate;
    WeakRef<SysResponder> _firstResponder;
    std::map<int, Ref<SysTouch>> _touches;
    /// Touches that began while the application ignored touches.
    std::set<int> _ignoredTouches;
    /// The views that took a touch over from the view it began on.
    std::map<const SysTouch*, Ref<SysView>> _touchCaptors;
    /// The last tap, to count taps in quick succession.
    struct LastTap {
        DwPoint location;
        SysClock::TimePoint time;
        int count = 0;
    };
    std::optional<LastTap> _lastTap;
    std::vector<WeakRef<SysView>> _animating;
    Ref<DwContext> _buffer;
    std::optional<DwRect> _damage;
    bool _renderRequested = false;
    std::function<void()> _needsRenderHandler;
};

} // namespace ludora
