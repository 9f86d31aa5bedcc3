// The library's screen base in a navigation controller: its tiled status ground, a progress label loading
// and done, the fading separator and the two-part row; and a navigation controller in the tablet's
// form-sheet frame.

#include "Gallery.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/GradientSeparator.h"
#include "ludora/tables/LDDualThreeLineCellContents.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDImageBackgroundView.h"
#include "ludora/tables/LDNavigationController.h"
#include "ludora/tables/LDProgressLabel.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDViewController.h"

using namespace ludora;

namespace gallery {

namespace {

/// The panel of a navigation controller, which keeps the controller its view belongs to.
class Holder : public SysView {
public:
    using SysView::SysView;
    Ref<SysNavigationController> navigation;
};

/// A screen over the tiled ground, titled, inside a navigation controller laid out to `frame`.
Ref<Holder> navigationPanel(const Ref<SysNavigationController>& navigation, const Ref<LDViewController>& screen,
                            const DwRect& frame) {
    auto holder = make<Holder>(frame);
    holder->navigation = navigation;
    const Ref<SysView>& view = navigation->view();
    view->setFrame({0, 0, frame.size.width, frame.size.height});
    holder->addSubview(view);
    view->layoutIfNeeded();
    screen->setStatusViewVisible(true);
    screen->statusView()->setFrame(screen->view()->bounds());
    screen->statusView()->layoutIfNeeded();
    // What appearing in a window would do: the shadow under the bar.
    _ldAdjustShadows(screen);
    return holder;
}

Ref<SysView> progressScreen() {
    auto screen = make<LDViewController>();
    screen->setTitle("Friends");
    auto navigation = make<LDNavigationController>(screen);
    Ref<Holder> panel = navigationPanel(navigation, screen, {0, 0, 320, 300});
    const Ref<SysView>& view = screen->view();

    auto loading = make<LDProgressLabel>(DwRect{0, 20, 320, 30});
    view->addSubview(loading);
    auto separator = make<GradientSeparator>();
    separator->setFrame({20, 62, 280, 1});
    view->addSubview(separator);
    auto done = make<LDProgressLabel>(DwRect{0, 74, 320, 30});
    done->setText("12 friends");
    done->setLoading(false);
    view->addSubview(done);

    auto dual = make<LDDualThreeLineCellContents>();
    dual->setFrame({10, 124, 300, 89});
    dual->topContents()->setTextForLine("Pia Berg", 0);
    dual->topContents()->setTextForLine("Level 12", 1);
    dual->bottomContents()->setTextForLine("Ben Okafor", 0);
    dual->bottomContents()->setTextForLine("Level 7", 1);
    view->addSubview(dual);
    for (const Ref<SysView>& v : std::vector<Ref<SysView>>{loading, done, dual})
        v->layoutIfNeeded();
    return panel;
}

Ref<SysView> formSheet() {
    auto screen = make<LDViewController>();
    screen->setTitle("Leaderboards");
    auto navigation = make<SysNavigationController>(screen);
    DwSize sheet = LDUITheme::sharedTheme()->formSheetSize();
    Ref<Holder> panel = navigationPanel(navigation, screen, {0, 0, sheet.width, sheet.height});
    _ldAddFormSheetFrameImages(navigation);
    return panel;
}

Section screens() {
    return {"Screens", [](double width) {
                // Two grids, one above the other, so that each row is only as high as its panel.
                Grid screen(width, 440, 300);
                screen.add(progressScreen(), "progress labels, separator and two-part row");
                DwSize sheet = LDUITheme::sharedTheme()->formSheetSize();
                Grid frame(width, 440, sheet.height);
                frame.add(formSheet(), "the tablet's form-sheet frame");
                auto both = make<SysView>(DwRect{});
                double top = screen.view()->frame().size.height + 10;
                both->addSubview(screen.view());
                DwRect lower = frame.view()->frame();
                frame.view()->setFrame({0, top, lower.size.width, lower.size.height});
                both->addSubview(frame.view());
                both->setFrame({0, 0, width, top + lower.size.height});
                return both;
            }};
}

} // namespace

std::vector<Section> screenSections() {
    return {screens()};
}

} // namespace gallery
