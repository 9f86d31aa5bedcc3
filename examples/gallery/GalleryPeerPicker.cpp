// The peer picker's panels in their alert frame, and its buttons at rest and held down.

#include "Gallery.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerText.h"

using namespace ludora;

namespace gallery {

namespace {

// Builds one gallery section that shows the peer picker's content panel in five states, each
// inside an alert frame of its own. The section carries a callback that takes the available width,
// fills a grid with captioned samples and returns the grid's view. Each panel is set up first and
// then handed to framed(), which measures the alert around it once, so whatever changes a panel's
// height has to come before that call. Pictures are fetched by name from the library's bundle
// through icon().
Ref<SysImage> icon(const char* name) {
    return SysImageNamed(name, LDLudoraBundle());
}

/// The panel in an alert frame of its own, which takes the panel's height. The alert keeps to the middle of
/// what holds it, so it stands in a holder of its own size.
Ref<SysView> framed(const Ref<LDContentView>& panel) {
    auto alert = make<LDAlertView>();
    // Not animated, because the alert's size is read straight after.
    alert->setContentViewAnimated(panel, false);
    // Holds good only once the panel is in; the holder keeps this size and does not follow later
    // changes.
    DwSize size = alert->frame().size;
    auto holder = make<SysView>(DwRect{0, 0, size.width, size.height});
    alert->setFrame({0, 0, size.width, size.height});
    holder->addSubview(alert);
    return holder;
}

Section peerPickerPanels() {
    return {"Peer picker", [](double width) {
                Grid grid(width, 300, 290);
                auto chooser =
                    make<LDContentView>(std::nullopt, std::nullopt, nullptr, LDPeerPickerText("Cancel"), std::nullopt);
                chooser->setConnectionButtonTypes({LDConnectionButtonTypeOnline, LDConnectionButtonTypeNearby, 0});
                // Index 1 is the second type set above, so the types must be set before the
                // buttons are fetched.
                chooser->connectionButtons()[1]->setHighlighted(true);
                chooser->layoutIfNeeded();
                grid.add(framed(chooser), "choosing, Nearby held");

                auto searching =
                    make<LDContentView>(LDPeerPickerText("Looking for other Slateas, Corvos, or Minnos\u2026"),
                                        std::nullopt, icon("device"), LDPeerPickerText("Cancel"), std::nullopt);
                searching->showActivityIndicator(true);
                searching->layoutIfNeeded();
                grid.add(framed(searching), "searching");

                auto radio = make<LDContentView>(
                    LDPeerPickerText("Would you like to turn on Bluetooth?"),
                    LDPeerPickerText("Bluetooth must be on to connect to nearby Slateas, Corvos, or Minnos."),
                    icon("bt_logo"), LDPeerPickerText("Cancel"), LDPeerPickerText("OK"));
                radio->otherButton()->setHighlighted(true);
                grid.add(framed(radio), "radio off, OK held");

                // The title opens with U+200E, the invisible left-to-right mark, so the line
                // starts left to right whatever script the name is in.
                auto invited = make<LDContentView>("\u200EBob would like to connect.", std::nullopt, icon("device"),
                                                   LDPeerPickerText("Decline"), LDPeerPickerText("Accept"));
                invited->otherButton()->setEnabled(false);
                invited->cancelButton()->setEnabled(false);
                grid.add(framed(invited), "invited, after Accept");

                auto list = make<LDContentView>(LDPeerPickerText("Choose a Slatea, Corvo,\nor Minno:"), std::nullopt,
                                                nullptr, LDPeerPickerText("Cancel"), std::nullopt);
                // Called for its effect, as the returned table is dropped: asking for it gives the
                // panel its list area. No data source is set here, so the list stays empty.
                list->table();
                list->layoutIfNeeded();
                grid.add(framed(list), "the list's well, empty");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> peerPickerSections() {
    return {peerPickerPanels()};
}

} // namespace gallery
