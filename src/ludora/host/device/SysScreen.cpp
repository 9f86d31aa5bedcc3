#include "ludora/host/device/SysScreen.h"

#include "ludora/host/device/SysDeviceFacts.h"

#include <atomic>
#include <mutex>

namespace ludora {

namespace {

struct Screen {
    std::atomic<double> scale;
    std::atomic<double> width, height;
    std::atomic<int> idiom;
    std::atomic<int> orientation{static_cast<int>(SysInterfaceOrientation::portrait)};

    Screen() {
        SysDeviceFacts facts = SysDeviceFacts::current();
        scale = facts.screenScale >= 2 ? 2.0 : 1.0;
        width = facts.screenWidth / scale.load();
        height = facts.screenHeight / scale.load();
        idiom = facts.isTablet ? 1 : 0;
    }
};

Screen& screen() {
    static auto* shared = new Screen;
    return *shared;
}

} // namespace

double SysScreen::mainScreenScale() {
    return screen().scale;
}

void SysScreen::setMainScreenScale(double scale) {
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

} // namespace ludora
