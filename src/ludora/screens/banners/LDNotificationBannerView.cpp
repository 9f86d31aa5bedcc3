/*
 * Draws one notification banner and runs it through its turn: queued, slid in, held, slid out and
 * followed by a pause. The banners share one BannerLine, which holds the window, the waiting queue
 * and the flag that a banner has the screen. `showWithCompletionHandler` queues a banner,
 * `showNext` starts the front one, and `_show` leads to `_hide`, whose end calls `showNext` again.
 * The constructor and destructor count the living banners, which makes the window with the first
 * and lets it go with the last.
 */
#include "ludora/screens/banners/LDNotificationBannerView.h"

#include "ludora/controls/LDViewAdditions.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysBannerWindow.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>

namespace ludora {

namespace {

// On a screen 320 points wide this leaves 10 points free at each side of the centred banner.
constexpr double handsetPortraitWidth = 300;
constexpr double wideWidth = 460;
constexpr double iconTextGap = 4;
constexpr DwEdgeInsets contentInsets{6, 14, 20, 14};

/// What all banners share. Made on first use and kept for the process.
struct BannerLine {
    std::atomic<std::int32_t> liveCount{0};
    std::mutex windowLock;
    Ref<SysWindow> window;
    /// The banners waiting for their turn, in the order they were shown.
    std::deque<Ref<LDNotificationBannerView>> waiting;
    /// Whether a banner has the screen: from its slide-in to a pause after its slide-out.
    bool onScreen = false;
};

BannerLine& line() {
    // The object is never deleted, so a banner destroyed late, while the process exits, still
    // finds the counter and the lock.
    static auto* shared = new BannerLine;
    return *shared;
}

/// The turn of the game's own window for the orientation, so that the banners turn with it.
DwTransform rotationFor(SysInterfaceOrientation orientation) {
    // Exact quarter and half turns, as the game's window takes them.
    switch (orientation) {
    case SysInterfaceOrientation::portraitUpsideDown:
        return {-1, 0, 0, -1, 0, 0};
    case SysInterfaceOrientation::landscapeLeft:
        return {0, -1, 1, 0, 0, 0};
    case SysInterfaceOrientation::landscapeRight:
        return {0, 1, -1, 0, 0, 0};
    case SysInterfaceOrientation::portrait:
        break;
    }
    // Portrait leaves the switch and gets the default transform.
    return {};
}

/// The window over the whole screen: turned, its bounds are the turned screen's.
void placeWindow(const Ref<SysWindow>& window, SysInterfaceOrientation orientation) {
    DwRect screen = SysScreen::mainScreenBounds();
    bool landscape =
        orientation == SysInterfaceOrientation::landscapeLeft || orientation == SysInterfaceOrientation::landscapeRight;
    // The bounds are those before the turn, so a landscape window swaps the sides: a screen of 320
    // by 480 gives bounds of 480 by 320, which the quarter turn about the screen's centre lays
    // over the screen again.
    window->setBounds(
        {0, 0, landscape ? screen.height() : screen.width(), landscape ? screen.width() : screen.height()});
    window->setCenter({screen.midX(), screen.midY()});
}

SysViewAnimationOptions slide(double delay = 0) {
    SysViewAnimationOptions options;
    options.duration = LDNotificationBannerView::slideSeconds;
    options.delay = delay;
    options.beginFromCurrentState = true;
    options.allowUserInteraction = true;
    return options;
}

} // namespace

LDNotificationBannerView::LDNotificationBannerView(std::optional<std::string> title, std::optional<std::string> message)
    : SysView(DwRect{}) {
    // Counting comes first because it makes the shared window, which `didConstruct` then puts the
    // banner into. The destructor takes this count back.
    incrementCount();
    setBackgroundColor(SysColor::clearColor());
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    _backgroundView = make<SysImageView>(theme->image(LDThemeImage::eventBackgroundImage));
    _imageView = make<SysImageView>(theme->image(LDThemeImage::eventIconImage));
    _imageView->setBackgroundColor(SysColor::clearColor());
    _imageView->setContentMode(SysViewContentMode::center);
    _imageView->setClipsToBounds(true);
    _title = std::move(title);
    _message = std::move(message);
}

// Does the part of the set-up that needs a reference to the banner itself, which does not exist
// yet while the constructor runs. The banner has to be in the window before it is placed, as
// `hiddenCenter` reads the bounds of its superview.
void LDNotificationBannerView::didConstruct() {
    SysView::didConstruct();
    addSubview(_backgroundView);
    addSubview(_imageView);
    bannerWindow()->addSubview(self<SysView>());
    _layoutForOrientationAnimated(SysScreen::statusBarOrientation(), false);
    // The observer holds the banner weakly; a strong reference would keep the banner, and with it
    // the shared window, alive for as long as the subscription.
    std::weak_ptr<LDNotificationBannerView> weak = weakSelf<LDNotificationBannerView>();
    _orientationSubscription = SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidChangeStatusBarOrientationNotification, nullptr, [weak](const SysNotification&) {
            if (auto me = weak.lock())
                me->orientationChanged();
        });
    // This follows the layout because that call gives the window its turned bounds, and the hidden
    // position is centred on them.
    setIntegralCenter(self<SysView>(), hiddenCenter());
    setNeedsLayout();
}

LDNotificationBannerView::~LDNotificationBannerView() {
    _orientationSubscription.cancel();
    decrementCount();
}

// ---- The shared window.

Ref<SysWindow> LDNotificationBannerView::bannerWindow() {
    std::lock_guard guard(line().windowLock);
    return line().window;
}

void LDNotificationBannerView::incrementCount() {
    BannerLine& shared = line();
    // Only the step from no banner to one makes a window. The count goes up after that, so a count
    // above zero goes with a window that has been made.
    if (shared.liveCount.load() == 0) {
        std::lock_guard guard(shared.windowLock);
        if (!shared.window) {
            auto window = make<SysBannerWindow>(SysScreen::mainScreenBounds());
            window->setBackgroundColor(SysColor::clearColor());
            window->setOpaque(false);
            window->setUserInteractionEnabled(false);
            window->makeKeyAndVisible();
            shared.window = window;
        }
    }
    shared.liveCount.fetch_add(1);
}

void LDNotificationBannerView::decrementCount() {
    BannerLine& shared = line();
    // `fetch_sub` returns the count from before, so 1 means that this was the last banner.
    if (shared.liveCount.fetch_sub(1) != 1)
        return;
    Ref<SysWindow> window;
    {
        std::lock_guard guard(shared.windowLock);
        // Moving the window out leaves the shared field null, which makes the next first banner
        // build a new window.
        window = std::move(shared.window);
    }
    // The last banner usually goes while the window is taking it out: let the window go after that.
    if (window)
        SysQueue::main()->async([window] {});
}

// ---- Texts and labels.

void LDNotificationBannerView::setTitle(std::optional<std::string> title) {
    // An absent title and an empty one compare as different, so going from one to the other still
    // asks for a layout.
    if (title == _title)
        return;
    _title = std::move(title);
    setNeedsLayout();
}

void LDNotificationBannerView::setMessage(std::optional<std::string> message) {
    if (message == _message)
        return;
    _message = std::move(message);
    setNeedsLayout();
}

// `layoutSubviews` asks for this label only when there is a title, so a banner with just a message
// does not create it there.
Ref<SysLabel> LDNotificationBannerView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = make<SysLabel>(DwRect{});
        _titleLabel->setBackgroundColor(SysColor::clearColor());
        _titleLabel->setTextColor(SysColor::whiteColor());
        _titleLabel->setFont(SysFont::boldSystemFontOfSize(15));
        _titleLabel->setAdjustsFontSizeToFitWidth(true);
        _titleLabel->setTextAlignment(SysTextAlignment::center);
        _titleLabel->setLineBreakMode(TyLineBreakMode::truncateTail);
        addSubview(_titleLabel);
    }
    return _titleLabel;
}

Ref<SysLabel> LDNotificationBannerView::messageLabel() {
    if (!_messageLabel) {
        _messageLabel = make<SysLabel>(DwRect{});
        _messageLabel->setBackgroundColor(SysColor::clearColor());
        _messageLabel->setTextColor(SysColor::whiteColor());
        _messageLabel->setFont(SysFont::systemFontOfSize(13));
        _messageLabel->setMinimumFontSize(11);
        _messageLabel->setAdjustsFontSizeToFitWidth(true);
        _messageLabel->setTextAlignment(SysTextAlignment::center);
        _messageLabel->setLineBreakMode(TyLineBreakMode::truncateTail);
        addSubview(_messageLabel);
    }
    return _messageLabel;
}

void LDNotificationBannerView::layoutSubviews() {
    SysView::layoutSubviews();
    DwRect b = bounds();
    DwRect r{b.origin.x + contentInsets.left, b.origin.y + contentInsets.top,
             b.size.width - contentInsets.left - contentInsets.right,
             b.size.height - contentInsets.top - contentInsets.bottom};
    _backgroundView->setFrame(b);
    _imageView->sizeToFit();
    double iconWidth = _imageView->bounds().size.width;
    setIntegralCenter(_imageView, {r.origin.x + iconWidth / 2, r.midY()});
    // The icon's width and gap are taken off both sides, though the icon is only on the left,
    // which keeps the text centred in the banner. An icon 30 wide gives an inset of 34 and a text
    // area 68 narrower.
    double inset = iconWidth + iconTextGap;
    DwRect t{r.origin.x + inset, r.origin.y, r.size.width - 2 * inset, r.size.height};

    // A text that has gone takes its label's old text along.
    if (!_title && _titleLabel)
        _titleLabel->setText(std::nullopt);
    if (!_message && _messageLabel)
        _messageLabel->setText(std::nullopt);
    if (_title && _message) {
        Ref<SysLabel> title = titleLabel(), message = messageLabel();
        title->setText(_title);
        message->setText(_message);
        double th = title->sizeThatFits(t.size).height;
        double mh = message->sizeThatFits(t.size).height;
        // The two labels are centred as one block. In an area 40 high, a title of 18 and a message
        // of 16 leave 6, so the block moves down by 3 and the message starts 18 below the title.
        t.origin.y += std::floor((t.size.height - (th + mh)) / 2);
        t.size.height = th + mh;
        title->setFrame({t.origin.x, t.origin.y, t.size.width, th});
        message->setFrame({t.origin.x, t.origin.y + th, t.size.width, mh});
    } else if (_title) {
        titleLabel()->setText(_title);
        _titleLabel->setFrame(t);
    } else if (_message) {
        messageLabel()->setText(_message);
        _messageLabel->setFrame(t);
    }
}

// ---- Taking turns and sliding.

void LDNotificationBannerView::showWithCompletionHandler(CompletionHandler handler) {
    _completionHandler = std::move(handler);
    // The queue holds a strong reference, so the caller may drop the banner while it waits.
    line().waiting.push_back(self<LDNotificationBannerView>());
    // Never before the caller's turn of the main queue is over.
    SysQueue::main()->async([] { showNext(); });
}

void LDNotificationBannerView::showNext() {
    BannerLine& shared = line();
    // Each queued banner and each finished pause calls this, so it has to do nothing when a banner
    // has the screen or none is waiting. The pause at the end of `_hide` clears the flag and calls
    // again.
    if (shared.onScreen || shared.waiting.empty())
        return;
    shared.onScreen = true;
    Ref<LDNotificationBannerView> next = std::move(shared.waiting.front());
    shared.waiting.pop_front();
    next->_show();
}

DwPoint LDNotificationBannerView::hiddenCenter() const {
    Ref<SysView> window = superview();
    DwRect area = window ? window->bounds() : DwRect{};
    // With a height of 60 and a window starting at 0, the centre is at -30 and the banner reaches
    // from -60 to 0, just out of sight.
    return {area.midX(), area.origin.y - std::floor(bannerHeight / 2)};
}

DwPoint LDNotificationBannerView::shownCenter() const {
    Ref<SysView> window = superview();
    DwRect area = window ? window->bounds() : DwRect{};
    // The centre comes to 40 here, so the banner reaches from 10 to 70, with a gap of 10 at the
    // top edge.
    return {area.midX(), area.origin.y + std::floor(bannerHeight / 2) + 10};
}

void LDNotificationBannerView::_show() {
    auto me = self<LDNotificationBannerView>();
    SysView::animateWithOptions(
        slide(), [me] { setIntegralCenter(me, me->shownCenter()); },
        [me](bool) {
            // The flag has to be set before `_hide`, which reads it to decide whether the banner
            // stays down for its duration first.
            me->_showing = true;
            me->_hide();
        });
}

void LDNotificationBannerView::_hide() {
    auto me = self<LDNotificationBannerView>();
    // A banner that is fully down waits `_duration` before it slides out; one that is not goes at
    // once.
    double delay = _showing ? _duration : 0;
    CompletionHandler handler = _completionHandler;
    SysView::animateWithOptions(
        slide(delay),
        [me] {
            setIntegralCenter(me, me->hiddenCenter());
            me->_showing = false;
        },
        [me, handler = std::move(handler)](bool) {
            // The handler runs before the pause begins, so a banner queued by it still waits for
            // its turn.
            if (handler)
                handler();
            // The block does not hold the banner, which can therefore be destroyed during the
            // pause. Banners still waiting are counted too and keep the window alive.
            SysQueue::main()->after(pauseSeconds, [] {
                line().onScreen = false;
                showNext();
            });
            me->removeFromSuperview();
        });
    // The animation has its own copy of the handler; clearing the field keeps a later `_hide` of
    // the same banner from running it again.
    _completionHandler = nullptr;
}

// ---- Turning.

double LDNotificationBannerView::widthForOrientation(SysInterfaceOrientation orientation) {
    // A tablet has the wide banner in every orientation; a handset has it only in landscape.
    if (SysScreen::isPad())
        return wideWidth;
    switch (orientation) {
    case SysInterfaceOrientation::portrait:
    case SysInterfaceOrientation::portraitUpsideDown:
        return handsetPortraitWidth;
    case SysInterfaceOrientation::landscapeLeft:
    case SysInterfaceOrientation::landscapeRight:
        return wideWidth;
    }
    return 0;
}

void LDNotificationBannerView::orientationChanged() {
    // Only a banner that is down turns with an animation. One that waits is placed at once, out of
    // sight.
    _layoutForOrientationAnimated(SysScreen::statusBarOrientation(), _showing);
}

void LDNotificationBannerView::_layoutForOrientationAnimated(SysInterfaceOrientation orientation, bool animated) {
    Ref<SysWindow> window = bannerWindow();
    DwTransform rotation = rotationFor(orientation);
    double width = widthForOrientation(orientation);
    auto me = self<LDNotificationBannerView>();
    auto changes = [me, window, rotation, width, orientation](bool integral) {
        if (window) {
            window->setTransform(rotation);
            placeWindow(window, orientation);
        }
        // Only the horizontal centre follows the new window bounds. The height is kept, so a
        // banner that is down stays down and a hidden one stays hidden.
        DwPoint center{window ? window->bounds().midX() : me->center().x, me->center().y};
        me->setBounds({0, 0, width, bannerHeight});
        if (integral)
            setIntegralCenter(me, center);
        else
            me->setCenter(center);
    };
    if (!animated) {
        changes(true);
        return;
    }
    SysViewAnimationOptions options = slide();
    options.allowUserInteraction = false;
    SysView::animateWithOptions(
        options, [changes] { changes(false); },
        [me](bool finished) {
            // A turn that was cut short starts nothing further; a finished one takes the banner's
            // turn up again according to `_showing`.
            if (!finished)
                return;
            if (me->_showing)
                me->_show();
            else
                me->_hide();
        });
}

} // namespace ludora
