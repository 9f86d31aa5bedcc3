/*
 * Keeps one process-wide record of the main screen, filled from the device's facts on first use
 * and then read and overwritten by the static accessors. Its values are atomics, so getters and
 * setters take no lock. Sizes are kept in points, and the application frame is computed from them
 * on each call, so a changed size, bar height or orientation shows at once.
 */
#include "ludora/host/device/SysScreen.h"

#include "ludora/host/device/SysDeviceFacts.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace ludora {

namespace {

struct Screen {
    std::atomic<double> scale;
    std::atomic<double> width, height;
    std::atomic<int> idiom;
    std::atomic<int> orientation{static_cast<int>(SysInterfaceOrientation::portrait)};
    std::atomic<double> statusBarHeight{20};

    Screen() {
        SysDeviceFacts facts = SysDeviceFacts::current();
        // Snapped to 1 or 2 first, because the size below is divided by it: a width of 640 at
        // scale 2 gives 320 points.
        scale = facts.screenScale >= 2 ? 2.0 : 1.0;
        width = facts.screenWidth / scale.load();
        height = facts.screenHeight / scale.load();
        idiom = facts.isTablet ? 1 : 0;
    }
};

Screen& screen() {
    // Made once, on the first call from whichever thread, and never deleted, so it can still be
    // read while other statics are destroyed at exit.
    static auto* shared = new Screen;
    return *shared;
}

} // namespace

double SysScreen::mainScreenScale() {
    return screen().scale;
}

void SysScreen::setMainScreenScale(double scale) {
    // The stored bounds are in points and do not change with the scale.
    screen().scale = scale >= 2 ? 2.0 : 1.0;
}

DwRect SysScreen::mainScreenBounds() {
    return {0, 0, screen().width, screen().height};
}

void SysScreen::setMainScreenBounds(DwSize size) {
    screen().width = size.width;
    screen().height = size.height;
}

SysUserInterfaceIdiom SysScreen::userInterfaceIdiom() {
    return static_cast<SysUserInterfaceIdiom>(screen().idiom.load());
}

void SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom idiom) {
    screen().idiom = static_cast<int>(idiom);
}

SysInterfaceOrientation SysScreen::statusBarOrientation() {
    return static_cast<SysInterfaceOrientation>(screen().orientation.load());
}

void SysScreen::setStatusBarOrientation(SysInterfaceOrientation orientation) {
    screen().orientation = static_cast<int>(orientation);
}

double SysScreen::statusBarHeightForOrientation(SysInterfaceOrientation) {
    return screen().statusBarHeight;
}

void SysScreen::setStatusBarHeight(double height) {
    screen().statusBarHeight = std::max(height, 0.0);
}

// Cuts the bar off one side of the portrait bounds. With 320 × 480 points and a bar of 20,
// portrait gives {0, 20, 320, 460} and landscapeLeft {20, 0, 300, 480}. A bar larger than the side
// leaves a size of 0, not a negative one.
DwRect SysScreen::applicationFrame() {
    SysInterfaceOrientation orientation = statusBarOrientation();
    DwRect bounds = mainScreenBounds();
    double bar = statusBarHeightForOrientation(orientation);
    switch (orientation) {
    case SysInterfaceOrientation::portrait:
        return {0, bar, bounds.size.width, std::max(bounds.size.height - bar, 0.0)};
    case SysInterfaceOrientation::portraitUpsideDown:
        return {0, 0, bounds.size.width, std::max(bounds.size.height - bar, 0.0)};
    case SysInterfaceOrientation::landscapeLeft:
        return {bar, 0, std::max(bounds.size.width - bar, 0.0), bounds.size.height};
    case SysInterfaceOrientation::landscapeRight:
        return {0, 0, std::max(bounds.size.width - bar, 0.0), bounds.size.height};
    }
    // Reached only when the stored number is none of the four orientations.
    return bounds;
}

} // namespace ludora
