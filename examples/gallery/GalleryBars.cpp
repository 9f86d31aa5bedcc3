// Segmented controls, navigation bars with their buttons, focus buttons and tab bars, in the
// toolkit's own look and in the theme's.

#include "Gallery.h"

#include "ludora/controls/LDFocusButton.h"
#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/controls/LDSearchBar.h"
#include "ludora/controls/LDSegmentedControlAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/host/ui/SysTabBar.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

using namespace ludora;

namespace gallery {

namespace {

/// The theme with a handset's art, whose landscape bar is the low one, whatever the gallery runs as.
Ref<LDUITheme> handsetTheme() {
    // Made on the first call and shared by every later one. The idiom is global state, so it is
    // switched to phone just while the theme is made and put back before returning; otherwise
    // whatever is built afterwards would take the gallery for a handset.
    static Ref<LDUITheme> theme = [] {
        SysUserInterfaceIdiom idiom = SysScreen::userInterfaceIdiom();
        SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::phone);
        auto made = make<LDUITheme>(LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle()));
        SysScreen::setUserInterfaceIdiom(idiom);
        return made;
    }();
    return theme;
}

/// A felt panel to set the themed pieces on, as the screens do.
Ref<SysView> felt(const DwRect& frame) {
    auto view = make<SysView>(frame);
    // A theme without a background picture gives a null reference here, and the panel falls back
    // to a plain dark green.
    if (Ref<SysImage> ground = handsetTheme()->backgroundImage())
        view->setBackgroundColor(SysColor::colorWithPatternImage(ground));
    else
        view->setBackgroundColor(SysColor::colorWithRGBA(0.1, 0.35, 0.18, 1));
    return view;
}

// A three-part control 234 points wide, which leaves 3 points at either side in a panel of 240.
// The height is read back from the control after its style and size are set, so just the width is
// forced. `selected` may be `noSegment`, for a control with nothing chosen.
Ref<SysSegmentedControl> segments(SysControlSize size, int selected, bool enabled) {
    auto control = make<SysSegmentedControl>(std::vector<std::string>{"Today", "This Week", "All Time"});
    control->setSegmentedControlStyle(SysSegmentedControlStyle::bar);
    control->setControlSize(size);
    control->setFrame({0, 0, 234.0, control->frame().height()});
    control->setSelectedSegmentIndex(selected);
    control->setEnabled(enabled);
    return control;
}

Section segmentedControls() {
    return {"Segmented controls", [](double width) {
                // A cell of 240 by 40 holds the felt panels of 240 by 38 used further down, with
                // one point to spare above and below.
                Grid grid(width, 240, 40);
                struct Own {
                    SysSegmentedControlStyle style;
                    SysBarStyle barStyle;
                    const char* name;
                };
                const Own own[] = {
                    {SysSegmentedControlStyle::plain, SysBarStyle::defaultStyle, "plain"},
                    {SysSegmentedControlStyle::bar, SysBarStyle::defaultStyle, "bar"},
                    {SysSegmentedControlStyle::bar, SysBarStyle::black, "bar, black"},
                };
                for (const Own& o : own) {
                    // segments() gives the bar style, so the style is set again here for the plain
                    // sample to differ from the other two.
                    auto control = segments(SysControlSize::regular, 1, true);
                    control->setSegmentedControlStyle(o.style);
                    control->setBarStyle(o.barStyle);
                    grid.add(control, o.name);
                }
                struct Themed {
                    SysControlSize size;
                    int selected;
                    bool enabled;
                    const char* name;
                };
                const Themed themed[] = {
                    {SysControlSize::regular, 0, true, "themed, first selected"},
                    {SysControlSize::regular, 2, true, "themed, last selected"},
                    {SysControlSize::regular, SysSegmentedControl::noSegment, true, "themed, none selected"},
                    {SysControlSize::small, 1, true, "themed, small"},
                    {SysControlSize::small, SysSegmentedControl::noSegment, true, "themed, small, none"},
                    {SysControlSize::regular, 1, false, "themed, disabled"},
                };
                for (const Themed& t : themed) {
                    auto panel = felt({0, 0, 240, 38});
                    auto control = segments(t.size, t.selected, t.enabled);
                    // The theme goes on before the frame is read, so that the centring below works
                    // with whatever size the themed control has. At 234 wide, x comes to (240 -
                    // 234) / 2 = 3; rounding keeps the origin on whole points when the difference
                    // is odd.
                    _ldApplyTheme(*control, handsetTheme());
                    DwSize size = control->frame().size;
                    control->setFrame({std::round((240 - size.width) / 2), std::round((38 - size.height) / 2),
                                       size.width, size.height});
                    panel->addSubview(control);
                    grid.add(panel, t.name);
                }
                return grid.view();
            }};
}

/// A bar of two screens, so that it shows a back button, with an item at the right.
Ref<SysNavigationBar> bar(double width, double height, bool themed, bool pressed) {
    auto made = make<SysNavigationBar>(DwRect{0, 0, width, height});
    auto games = make<SysNavigationItem>("Games");
    auto scores = make<SysNavigationItem>("Scores");
    // The button gets no action, since it is here to be looked at.
    scores->setRightBarButtonItem(make<SysBarButtonItem>("Edit", SysBarButtonItemStyle::bordered, nullptr));
    // "Scores" is the top item and "Games" the one beneath it, which is what the back button leads
    // to. Both are set without animation, so the bar is not caught halfway through a transition.
    made->setItemsAnimated({games, scores}, false);
    if (themed)
        _ldApplyTheme(*made, handsetTheme());
    // This has to follow the items, because the back button is used without a null check and needs
    // a second item under the top one. The right view is held as a general view, so it is cast
    // first; if it is missing or is no control, the cast gives null and it stays unpressed.
    if (pressed) {
        made->backButton()->setHighlighted(true);
        if (auto* edit = dynamic_cast<SysControl*>(made->rightView().get()))
            edit->setHighlighted(true);
    }
    return made;
}

Section navigationBars() {
    return {"Navigation bars", [](double width) {
                // Cells are sized for the largest bars: the landscape ones, 480 wide, keep 5
                // points at either side, and the 44-point ones keep 2 above and below.
                Grid grid(width, 490, 48);
                grid.add(bar(320, 44, false, false), "the toolkit's own");
                grid.add(bar(320, 44, false, true), "the toolkit's own, pressed");
                grid.add(bar(320, 44, true, false), "themed");
                grid.add(bar(320, 44, true, true), "themed, buttons pressed");
                grid.add(bar(480, 32, true, false), "themed, landscape handset");
                grid.add(bar(480, 32, true, true), "themed, landscape handset, pressed");
                // Theming a bar also dresses the library's search bars.
                auto empty = LDSearchBar::searchBarWithTheme(handsetTheme());
                empty->setPlaceholder(std::string("Search"));
                grid.add(empty, "themed search bar");
                auto typed = LDSearchBar::searchBarWithTheme(handsetTheme());
                typed->setText("Chess");
                typed->setShowsCancelButton(true);
                grid.add(typed, "themed search bar, with text and cancel");
                // The grid ends with this closure, but the view is reference counted and returned
                // as a copy of the reference, so it lives on with the caller.
                return grid.view();
            }};
}

// Two grids stacked in one view, because the samples differ too much in width to share a cell
// size: focus buttons sit in cells of 180, tab bars in cells of 340.
Section focusAndTabs() {
    return {"Focus buttons and tab bars", [](double width) {
                Grid grid(width, 180, 52);
                Ref<LDUITheme> theme = handsetTheme();
                struct Focus {
                    bool mini, pressed;
                    const char* name;
                };
                const Focus focus[] = {{false, false, "focus"},
                                       {false, true, "focus, pressed"},
                                       {true, false, "focus, mini"},
                                       {true, true, "focus, mini, pressed"}};
                for (const Focus& f : focus) {
                    auto panel = felt({0, 0, 120, 44});
                    auto item = make<LDFocusedBarButtonItem>("Play Now", theme, nullptr, nullptr);
                    // The button is taken out of its bar item and set on felt directly, with no
                    // navigation bar around it.
                    Ref<LDFocusButton> button = item->button();
                    // The mini state is chosen before the frame is read, so that the button is
                    // centred by the size it has in that state.
                    button->updateForMiniBarState(f.mini);
                    button->setHighlighted(f.pressed);
                    DwSize size = button->frame().size;
                    button->setFrame({std::round((120 - size.width) / 2), std::round((44 - size.height) / 2),
                                      size.width, size.height});
                    panel->addSubview(button);
                    grid.add(panel, f.name);
                }
                Grid tabs(width, 340, 52);
                // The plain bar comes first, then the same bar with the theme's two pictures;
                // titles and selection are alike, so the pictures make the difference.
                for (bool themed : {false, true}) {
                    auto tabBar = make<SysTabBar>(DwRect{0, 0, 320, 49});
                    tabBar->setItemTitles({"Me", "Friends", "Games", "Requests"});
                    tabBar->setSelectedIndex(2);
                    if (themed) {
                        tabBar->setBackgroundImage(theme->image(LDThemeImage::tabbarPortraitImage));
                        tabBar->setSelectionIndicatorImage(theme->image(LDThemeImage::tabbarActiveTabImage));
                    }
                    tabs.add(tabBar, themed ? "tab bar, themed pictures" : "tab bar, the toolkit's own");
                }
                // Starts with no height, as the grids' heights depend on how their cells wrap; the
                // real one is set at the end.
                auto both = make<SysView>(DwRect{0, 0, width, 0});
                both->addSubview(grid.view());
                DwRect first = grid.view()->frame();
                // The tab bars start where the focus buttons end. At width 400 the four focus
                // cells wrap into two rows of 80, so this grid starts at y 160; its two bars take
                // a row each, another 160, and the whole view becomes 320 high. Both grids must be
                // filled by now, since a later add would grow one without moving the other or
                // resizing the view around them.
                tabs.view()->setFrame({0, first.maxY(), width, tabs.view()->frame().height()});
                both->addSubview(tabs.view());
                both->setFrame({0, 0, width, first.height() + tabs.view()->frame().height()});
                return both;
            }};
}

} // namespace

// The order here is the order of the panels within the group. The calls make titles and closures;
// the controls themselves are made when a section's closure runs, so each build gives a fresh set.
std::vector<Section> barSections() {
    return {segmentedControls(), navigationBars(), focusAndTabs()};
}

} // namespace gallery
