// Every panel of the picker, in portrait and in landscape, as pictures in the build folder
// (peer-picker-tour/), each checked to show the alert whole and centred.

#include "LDPeerPickerFixture.h"

#include "ludora/host/draw/DwImage.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/peerpicker/LDAlertView.h"

#include <filesystem>

using namespace ludora;
using namespace ludora::test;

namespace {

// Brings up the picker's panels one after another and saves each as a pair of pictures.
// showFresh() starts a new showing, and snap() records the panel that is up, checking that the
// alert lies within the window's height and is centred across it.
class PickerTour : public PickerFixture {
protected:
    // The window is turned back here as well, since a failed assertion can leave snap() while it
    // is still on its side.
    void TearDown() override {
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        PickerFixture::TearDown();
    }

    /// Saves the screen as it stands and turned on its side.
    void snap(const std::string& name) {
        settle();
        // The cover fades in as the alert comes up.
        driver.advance(0.3);
        std::filesystem::create_directories(folder);
        for (auto [orientation, suffix] : {std::pair{SysInterfaceOrientation::portrait, "portrait"},
                                           std::pair{SysInterfaceOrientation::landscapeRight, "landscape"}}) {
            ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(orientation, 0));
            driver.advance(0.01);
            Ref<LDAlertView> alert = body()->alertView();
            // Converted with no target view, the alert's bounds can be compared directly with the
            // window's in either orientation.
            DwRect onScreen = alert->convertRectToView(alert->bounds(), nullptr);
            DwRect window = driver.window()->bounds();
            EXPECT_GE(onScreen.minY(), window.minY()) << name << " " << suffix;
            EXPECT_LE(onScreen.maxY(), window.maxY()) << name << " " << suffix;
            EXPECT_NEAR(onScreen.midX(), window.midX(), 1) << name << " " << suffix;
            // For example, 01-connection-chooser gives 01-connection-chooser-portrait.png and
            // 01-connection-chooser-landscape.png.
            EXPECT_TRUE(driver.savePNG(folder / (name + "-" + suffix + ".png"))) << name;
        }
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        driver.advance(0.01);
    }
    // A new mask does not affect a picker that is up, nor does show(), so it is taken down first.
    // The default mask of 2 skips the connection chooser.
    void showFresh(std::uint32_t mask = 2) {
        if (picker->isVisible()) {
            picker->dismiss();
            settle();
        }
        picker->setConnectionTypesMask(mask);
        picker->show();
    }

    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "peer-picker-tour";
};

} // namespace

TEST_F(PickerTour, EveryPanelInBothOrientations) {
    showFresh(3);
    ASSERT_TRUE(reaches(LDPeerPickerStateConnectionChooser));
    snap("01-connection-chooser");

    showFresh();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    snap("02-no-peers");

    for (auto [status, name] : {std::pair<std::int32_t, const char*>{LDBluetoothStatusOff, "04-radio-request"},
                                {LDBluetoothStatusRadioError, "05-radio-error"},
                                {7, "05-radio-unsupported"}}) {
        LDBluetoothSupport::setBluetoothStatus(status);
        showFresh();
        // The three statuses lead to different panels, so the wait is for an alert that has
        // stopped moving and not for a named state.
        ASSERT_TRUE(until([&] { return body()->alertPresented() && !body()->isAnimating(); }));
        snap(name);
    }
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);

    auto bob = device("Bob"), ann = device("Ann"), long_ = device("Maximiliane Wunderlich-Oberbergen"),
         busy = device("Zed the Busy");
    busy->session->setBusy(true);
    showFresh();
    // Four peers in the list are not enough: the busy mark is waited for too, or the picture might
    // show Zed as free.
    ASSERT_TRUE(until([&] {
        return body()->peers().size() == 4 && state() == LDPeerPickerStatePeerChooser && !body()->isAnimating() &&
               body()->currentSession()->isPeerBusy(busy->id());
    }));
    snap("03-peer-list");
    Ref<SysTableView> table = body()->peerTableView();
    // Zed is busy and sorts last, at row 3 of rows 0 to 3, so the list is scrolled to bring that
    // row into the picture.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(SysIndexPath::forRowInSection(3, 0),
                                                          SysTableViewScrollPosition::bottom, false);
    snap("03-peer-list-busy-peer");
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(SysIndexPath::forRowInSection(0, 0),
                                                          SysTableViewScrollPosition::top, false);

    Ref<LDSession> session = body()->currentSession();
    ASSERT_TRUE(tap("Maximiliane Wunderlich-Oberbergen"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    snap("09-waiting");
    // From here failures and Bob's invitation go straight to the delegate methods, so no device
    // has to answer. The error code picks the panel: refused while waiting gives declined,
    // cancelled during an invitation gives cancelled, and timed out gives lost connection.
    body()->sessionConnectionWithPeerFailedWithError(
        session, long_->id(), SysError::make(LDSSessionErrorDomain, LDSessionConnectionRefusedError));
    ASSERT_TRUE(reaches(LDPeerPickerStateDeclined));
    snap("07-declined");
    ASSERT_TRUE(tap("OK"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));

    body()->sessionDidReceiveConnectionRequestFromPeer(session, bob->id());
    ASSERT_TRUE(reaches(LDPeerPickerStateInvited));
    snap("11-invited");
    body()->sessionConnectionWithPeerFailedWithError(session, bob->id(),
                                                     SysError::make(LDSSessionErrorDomain, LDSessionCancelledError));
    ASSERT_TRUE(reaches(LDPeerPickerStateCancelled));
    snap("10-cancelled");
    ASSERT_TRUE(tap("OK"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));

    ASSERT_TRUE(tap("Ann"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    body()->sessionConnectionWithPeerFailedWithError(session, ann->id(),
                                                     SysError::make(LDSSessionErrorDomain, LDSessionTimedOutError));
    ASSERT_TRUE(reaches(LDPeerPickerStateLostConnection));
    snap("06-connection-lost");

    ASSERT_TRUE(tap("OK"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    // Releasing the devices empties the list without bringing back the search panel, so the last
    // picture shows the list with nobody in it.
    bob.reset();
    ann.reset();
    long_.reset();
    busy.reset();
    ASSERT_TRUE(until([&] { return body()->peers().empty(); }));
    snap("03-peer-list-searching");
}
