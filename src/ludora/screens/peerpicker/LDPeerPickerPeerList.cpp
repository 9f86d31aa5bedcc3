// The table of nearby peers in the list panel: order, rows and the tap that invites.

#include "ludora/host/base/SysString.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/screens/peerpicker/LDPeerPickerTableViewCell.h"
#include "ludora/screens/peerpicker/LDPeerPickerText.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr const char* busyIdentifier = "LDPeerBusyTableCellIdentifier";
constexpr const char* defaultIdentifier = "LDPeerDefaultTableCellIdentifier";

} // namespace

/// Peers that are not busy first; then by display name, as people sort, ignoring case.
int _localizedCaseInsensitivePeerCompare(const std::string& a, const std::string& b, const Ref<LDSession>& session) {
    // Without a session the peers compare equal, and the stable sort leaves them as they are.
    if (!session)
        return 0;
    bool busyA = session->isPeerBusy(a), busyB = session->isPeerBusy(b);
    // A busy "Amy" against a free "Zoe" gives 1, so Zoe comes first in spite of the name.
    if (busyA != busyB)
        return busyA ? 1 : -1;
    return SysStringLocalizedCaseInsensitiveCompare(session->displayNameForPeer(a).value_or(""),
                                                    session->displayNameForPeer(b).value_or(""));
}

// Rows read `_peers` by index, so the table must be reloaded after each change to the list; the
// reload also redraws rows whose peer has just become busy. The stable sort keeps peers with equal
// names from changing places.
void LDPeerPickerViewController::_sortAndUpdateTable() {
    Ref<LDSession> session = currentSession();
    std::stable_sort(_peers.begin(), _peers.end(), [&](const std::string& a, const std::string& b) {
        return _localizedCaseInsensitivePeerCompare(a, b, session) < 0;
    });
    if (_peerTableView)
        _peerTableView->reloadData();
}

// At least as many rows as fill the table, so that empty rows follow a short list: with a height
// of 220 and rows of 44, two peers give 5 rows and eight give 8. The guards keep a zero row height
// out of the division and a negative quotient out of the unsigned conversion.
std::size_t LDPeerPickerViewController::tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView,
                                                                       std::size_t) {
    double rowHeight = tableView->rowHeight();
    auto fitting = rowHeight > 0 ? std::size_t(std::max(0.0, std::floor(tableView->frame().height() / rowHeight))) : 0;
    return std::max(_peers.size(), fitting);
}

// Rows fall into four kinds: the searching text, a free peer, a busy peer and an empty filler past
// the end of `_peers`. A reused cell brings along the look of its former row, so alignment,
// selection style, separator and text are set again for each.
Ref<SysTableViewCell> LDPeerPickerViewController::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                                 const SysIndexPath& indexPath) {
    std::size_t row = indexPath.row();
    Ref<LDSession> session = currentSession();
    std::optional<std::string> peer;
    if (row < _peers.size())
        peer = _peers[row];
    bool busy = peer && session && session->isPeerBusy(*peer);

    // A cell gets its style when it is made, and a busy peer needs the subtitle style for its
    // second line, so the two styles go under separate reuse identifiers.
    const char* identifier = busy ? busyIdentifier : defaultIdentifier;
    Ref<LDPeerPickerTableViewCell> cell =
        std::dynamic_pointer_cast<LDPeerPickerTableViewCell>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = make<LDPeerPickerTableViewCell>(
            busy ? SysTableViewCellStyle::subtitle : SysTableViewCellStyle::defaultStyle, identifier);
    cell->setBackgroundColor(SysColor::clearColor());
    cell->setOpaque(false);

    Ref<SysLabel> text = cell->textLabel();
    text->setFont(SysFont::boldSystemFontOfSize(16));
    text->setTextAlignment(SysTextAlignment::left);
    text->setBackgroundColor(SysColor::clearColor());
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    cell->setTopSeparator(indexPath.section() == 0 && row == 0);

    const Ref<SysColor> dark = SysColor::colorWithWhiteAlpha(0.2, 1);
    const Ref<SysColor> light = SysColor::colorWithWhiteAlpha(0.7, 1);
    // With no peers the first row carries the searching text, centred and not selectable; if that
    // text is empty, the row is a filler like the rest.
    if (_peers.empty() && row == 0 && !_searchingForServicesString.empty()) {
        text->setText(_searchingForServicesString);
        text->setTextColor(dark);
        text->setTextAlignment(SysTextAlignment::center);
        text->setShadowColor(light);
        text->setShadowOffset({0, 1});
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    } else if (peer) {
        text->setText(session ? session->displayNameForPeer(*peer) : std::nullopt);
        if (!busy) {
            text->setTextColor(SysColor::whiteColor());
            text->setShadowColor(SysColor::blackColor());
            text->setShadowOffset({0, -1});
        } else {
            text->setTextColor(dark);
            text->setShadowColor(light);
            text->setShadowOffset({0, 1});
            if (Ref<SysLabel> detail = cell->detailTextLabel()) {
                detail->setText(LDPeerPickerText("is not available."));
                detail->setFont(SysFont::boldSystemFontOfSize(12));
                detail->setTextColor(dark);
                detail->setShadowColor(light);
                detail->setShadowOffset({0, 1});
                detail->setBackgroundColor(SysColor::clearColor());
            }
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
        }
    } else {
        text->setText(std::string());
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    }
    return cell;
}

// Refuses, by returning nothing, the filler rows, busy peers and taps while there is no session,
// so `tableViewDidSelectRowAtIndexPath` does not ask about busy again.
std::optional<SysIndexPath>
LDPeerPickerViewController::tableViewWillSelectRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath& indexPath) {
    std::size_t row = indexPath.row();
    Ref<LDSession> session = currentSession();
    if (row < _peers.size() && session && !session->isPeerBusy(_peers[row]))
        return indexPath;
    return std::nullopt;
}

void LDPeerPickerViewController::tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                  const SysIndexPath& indexPath) {
    std::size_t row = indexPath.row();
    Ref<LDSession> session = currentSession();
    if (row >= _peers.size() || !session)
        return;
    // `_pendingPeer` has to be set before connecting, as the session's callbacks pass over
    // connection results for any other peer, and before the waiting panel, which shows the name.
    _pendingPeer = _peers[row];
    session->setBusy(true);
    session->connectToPeerWithTimeout(*_pendingPeer, inviteTimeoutSeconds);
    if (auto selected = tableView->indexPathForSelectedRow())
        tableView->deselectRowAtIndexPathAnimated(*selected, false);
    _updatePicker(LDPeerPickerStateWaiting);
}

std::optional<double> LDPeerPickerViewController::tableViewHeightForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                                   const SysIndexPath& indexPath) {
    // The same row that `tableViewCellForRowAtIndexPath` gives a top separator; without the extra
    // height the separator would take its room from the row.
    if (indexPath.section() == 0 && indexPath.row() == 0)
        return tableView->rowHeight() + LDPeerPickerTableViewCell::separatorHeight();
    return tableView->rowHeight();
}

} // namespace ludora
