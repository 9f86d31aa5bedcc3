/*
 * Checks how the screen, the status bar and the device's orientation are kept, and how a device
 * names its model. Screen bounds, bar height and both orientations are static state shared by all
 * tests, so a guard object puts the screen's part back while the device's orientation has to be
 * reset by hand. The application frame is worked out from bounds, bar height and interface
 * orientation at the time of the call.
 */
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/device/SysDevice.h"
#include "ludora/host/device/SysDeviceFacts.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Puts the screen back as it was for the tests that follow.
struct ScreenScope {
    DwSize size = SysScreen::mainScreenBounds().size;
    SysInterfaceOrientation orientation = SysScreen::statusBarOrientation();
    double bar = SysScreen::statusBarHeightForOrientation(orientation);
    // The destructor runs on each way out of a test, also when a fatal assertion returns early.
    ~ScreenScope() {
        SysScreen::setMainScreenBounds(size);
        SysScreen::setStatusBarOrientation(orientation);
        SysScreen::setStatusBarHeight(bar);
    }
};

TEST(SysScreen, ApplicationFrameLeavesOutTheStatusBarWhereTheTurnedTopLies) {
    ScreenScope scope;
    SysScreen::setMainScreenBounds({320, 480});
    struct Case {
        SysInterfaceOrientation orientation;
        DwRect frame;
    };
    // The screen's coordinates do not turn with the interface, so the 20-point bar takes a
    // different edge each time: top, bottom, left, right. Upside down, for example, the frame
    // starts at 0 and ends at 460, with the bar in 460 to 480.
    const Case cases[] = {
        {SysInterfaceOrientation::portrait, {0, 20, 320, 460}},
        {SysInterfaceOrientation::portraitUpsideDown, {0, 0, 320, 460}},
        {SysInterfaceOrientation::landscapeLeft, {20, 0, 300, 480}},
        {SysInterfaceOrientation::landscapeRight, {0, 0, 300, 480}},
    };
    for (const Case& c : cases) {
        SysScreen::setStatusBarOrientation(c.orientation);
        // The height is the bar's thickness, so it stays 20 also where the bar lies along a side
        // edge.
        EXPECT_EQ(SysScreen::statusBarHeightForOrientation(c.orientation), 20);
        EXPECT_EQ(SysScreen::applicationFrame(), c.frame) << static_cast<int>(c.orientation);
    }
}

TEST(SysScreen, AGameWithoutAStatusBarHasTheWholeScreen) {
    ScreenScope scope;
    SysScreen::setMainScreenBounds({768, 1024});
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeLeft);
    SysScreen::setStatusBarHeight(0);
    EXPECT_EQ(SysScreen::statusBarHeightForOrientation(SysInterfaceOrientation::portrait), 0);
    EXPECT_EQ(SysScreen::applicationFrame(), (DwRect{0, 0, 768, 1024}));
    // A bar taller than the screen leaves an empty frame, never a negative one.
    SysScreen::setStatusBarHeight(2000);
    // The interface is still landscapeLeft, so the bar is taken off the width: 768 - 2000 would be
    // -1232 and is held at 0.
    EXPECT_EQ(SysScreen::applicationFrame().size.width, 0);
}

TEST(SysDevice, ItsOrientationIsApartFromTheInterfaces) {
    ScreenScope scope;
    // Relies on other tests leaving the device in portrait.
    EXPECT_EQ(SysDevice::orientation(), SysDeviceOrientation::portrait);
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
    SysDevice::setOrientation(SysDeviceOrientation::landscapeRight);
    EXPECT_FALSE(SysDevice::isPortrait());
    // Turning the device does not turn the interface, which was set to portrait above.
    EXPECT_FALSE(SysScreen::isLandscape());
    SysDevice::setOrientation(SysDeviceOrientation::faceUp);
    // Lying flat is neither portrait nor landscape.
    EXPECT_FALSE(SysDevice::isPortrait());
    SysDevice::setOrientation(SysDeviceOrientation::portraitUpsideDown);
    EXPECT_TRUE(SysDevice::isPortrait());
    // The scope object restores only the screen, so the device is turned back here.
    SysDevice::setOrientation(SysDeviceOrientation::portrait);
}

TEST(SysDevice, ModelNameFromTheFactsOrByKind) {
    EXPECT_EQ(SysDeviceFacts{}.localizedModel(), "Corvo");
    // Without a model name the kind of device decides which default is used; a name that is given
    // wins over both.
    EXPECT_EQ(SysDeviceFacts::fromDictionary({{"tablet", SysValue(true)}}).localizedModel(), "Slatea");
    EXPECT_EQ(SysDeviceFacts::fromDictionary({{"model", SysValue("Corvo Mini")}}).localizedModel(), "Corvo Mini");
    // A wrong kind of value counts as none.
    EXPECT_EQ(SysDeviceFacts::fromDictionary({{"tablet", SysValue(true)}, {"model", SysValue(3)}}).localizedModel(),
              "Slatea");
}

} // namespace
} // namespace ludora
