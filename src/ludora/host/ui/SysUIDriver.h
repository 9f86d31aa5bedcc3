#pragma once

#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysWindow.h"

#include <filesystem>
#include <string_view>

namespace ludora {

/// The screens a driver can stand in for, in points: a handset 320 × 480, a tablet 768 × 1024.
enum class SysUIDevice { handset = 0, tablet = 1 };

/// Drives a window headless, as a player would: finds views by their text or accessibility label,
/// taps, drags and types, moves the clock on and looks at the picture. For tests; main thread only.
class SysUIDriver {
public:
    /// Sets the main screen to the device's size, idiom and `scale`, in portrait with the device
    /// held upright, and makes a key window over it.
    explicit SysUIDriver(SysUIDevice device = SysUIDevice::handset, double scale = 1);
    /// Puts the main screen back as it was, in portrait, and takes away any alert left on show.
    ~SysUIDriver();
    SysUIDriver(const SysUIDriver&) = delete;
    SysUIDriver& operator=(const SysUIDriver&) = delete;

    const Ref<SysWindow>& window() const { return _window; }

    /// The first visible view, depth first from the back, whose accessibility label is `text`; none when none is.
    Ref<SysView> find(std::string_view text) const;
    /// The centre of the view on the screen.
    DwPoint screenCenter(const Ref<SysView>& view) const;

    /// Down and up at the view's centre (or a screen point); answers whether the toolkit used the touch.
    bool tap(const Ref<SysView>& view);
    bool tapAt(DwPoint screenPoint);
    /// Down at `from`, `steps` moves to `to` spread over `seconds` of the clock, and up.
    bool drag(DwPoint from, DwPoint to, int steps = 8, double seconds = 0.25);
    /// A flick from `from` to `to`: down, a move halfway and one to the end, and up, with nothing drawn or run
    /// between them, so that a gesture timed on the clock (which also follows real time) sees it as quick
    /// however slow the drawing is.
    bool swipe(DwPoint from, DwPoint to);
    /// The text as typed text, to the first responder.
    bool type(std::string text);
    bool pressKey(SysKeyCode key, unsigned modifiers = SysKeyModifierNone);

    /// The alerts and action sheets on show, oldest first.
    std::vector<Ref<SysButtonPanel>> shownAlerts() const { return SysButtonPanel::shownPanels(); }
    /// Taps the button of the topmost alert or sheet, by index or title; false when there is no
    /// such button.
    bool pressAlertButton(int index);
    bool pressAlertButton(std::string_view title);
    /// Gives the automatic keyboard a height (0 takes it away): it then shows while a text is
    /// being typed into, and posts its notices. Runs the main queue, so they have come.
    void setKeyboardHeight(double height);

    /// Moves the clock on, runs what falls due on the main queue and renders.
    void advance(double seconds);
    /// Runs the main queue's work that is due now, and what it queues in turn.
    void runMainQueue();
    SysWindow::RenderResult render();
    /// Renders and writes the window's picture as a PNG file.
    bool savePNG(const std::filesystem::path& path);
    /// Renders and answers the window's picture.
    Ref<DwImage> snapshot();

private:
    bool send(const SysInputEvent& event);

    Ref<SysWindow> _window;
    DwSize _oldScreen;
    double _oldScale;
    bool _oldPad;
};

} // namespace ludora
