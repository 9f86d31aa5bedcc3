#pragma once

// The gallery shows every control of the toolkit in each of its states, one titled panel a
// group. A group adds a function that answers its panels and lists it in gallerySections().

#include "ludora/host/ui/SysView.h"

#include <functional>
#include <string>
#include <vector>

namespace gallery {

using ludora::Ref;
using ludora::SysView;

struct Section {
    std::string title;
    /// Builds the panel's contents `width` points wide; their height is the panel's.
    std::function<Ref<SysView>(double width)> build;
};

/// Every section, in order.
std::vector<Section> sections();

/// The sections of each group.
std::vector<Section> controlSections();
std::vector<Section> barSections();
std::vector<Section> tableSections();
std::vector<Section> fieldSections();
std::vector<Section> searchSections();
/// The look's buttons and segmented controls.
std::vector<Section> lookButtonSections();
/// The look's cell backgrounds, title view and text field.
std::vector<Section> cellSections();
/// The look's cell contents and player rows.
std::vector<Section> cellContentsSections();
/// The look's labels, stars, small views and the game detail header.
std::vector<Section> headerSections();
/// The peer picker's panels.
std::vector<Section> peerPickerSections();
/// The library's table page and its status area.
std::vector<Section> tablePageSections();
/// The library's table rows, cap rows and section headers.
std::vector<Section> tableCellSections();
/// A section-based table screen with list sections.
std::vector<Section> sectionScreenSections();
/// The library's screens: a screen in a navigation controller and the form-sheet frame.
std::vector<Section> screenSections();
/// The search in a table screen's header.
std::vector<Section> headerSearchSections();
/// Notification banners.
std::vector<Section> bannerSections();
/// The leaderboard's score rows.
std::vector<Section> leaderboardRowSections();
/// The player slots and turn-based match rows of the multiplayer screens.
std::vector<Section> matchRowSections();
/// The rows of the service's own application: games, a friend's game, games on sale, the comparison.
std::vector<Section> serviceApplicationSections();
/// The compose screens' To field.
std::vector<Section> recipientSections();
/// The small additions to host views: the themed plain button, section header labels, the debug outline.
std::vector<Section> smallAdditionSections();

/// Lays items out left to right in cells of one width, each with a caption below, and wraps.
class Grid {
public:
    Grid(double width, double cellWidth, double cellHeight);
    /// Centres `item` in the next cell, above its caption.
    void add(const Ref<SysView>& item, const std::string& caption);
    /// The view holding them all, as high as its rows.
    const Ref<SysView>& view() const { return _view; }

private:
    Ref<SysView> _view;
    double _width, _cellWidth, _cellHeight;
    int _count = 0;
};

} // namespace gallery
