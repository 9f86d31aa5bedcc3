// The library's small additions to host views: the themed plain button, the section header label
// and the debug outline.

#include "Gallery.h"

#include "ludora/controls/LDDebugHighlightView.h"
#include "ludora/controls/LDHostControlAdditions.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/look/theme/LDUITheme.h"

using namespace ludora;

namespace gallery {

namespace {

/// `item` on a patch of the theme's felt ground, `margin` points wider on every side.
Ref<SysView> onFelt(const Ref<SysView>& item, double width, double height, double margin = 8) {
    // The patch is the given size plus the margin on both sides: a 150 by 44 button with the
    // default 8 gets a ground of 166 by 60, which just fills the 60 points of height that
    // plainButtons gives its grid.
    auto ground = make<SysView>(DwRect{0, 0, width + 2 * margin, height + 2 * margin});
    ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    DwSize size = item->frame().size;
    // Only the item's size survives; its origin is replaced by the margin. The width and height
    // arguments size the ground alone and never resize the item, so a label without a width can
    // still be placed on a ground wide enough for its text.
    item->setFrame({margin, margin, size.width, size.height});
    ground->addSubview(item);
    return ground;
}

Section plainButtons() {
    return {"Themed plain buttons", [](double width) {
                Grid grid(width, 180, 60);
                struct State {
                    const char* name;
                    bool pressed, enabled;
                };
                // Pressed and enabled are separate flags, and no entry combines pressed with
                // disabled.
                for (State s :
                     {State{"normal", false, true}, State{"pressed", true, true}, State{"disabled", false, false}}) {
                    Ref<SysButton> button = buttonWithTitleTheme("Continue", nullptr);
                    button->setFrame({0, 0, 150, 44});
                    // Nothing touches the button in a still picture, so the highlight is set by
                    // hand to show the pressed look.
                    button->setHighlighted(s.pressed);
                    button->setEnabled(s.enabled);
                    grid.add(onFelt(button, 150, 44), s.name);
                }
                return grid.view();
            }};
}

Section sectionHeaderLabels() {
    return {"Section header labels", [](double width) {
                Grid grid(width, 300, 70);
                // The container has no width; the label shows past it.
                grid.add(onFelt(sectionHeaderLabelWithTextTheme("Friends Playing", LDUITheme::sharedTheme()), 260, 46),
                         "with the theme");
                grid.add(onFelt(sectionHeaderLabelWithTextTheme("Friends Playing", nullptr), 260, 46),
                         "without a theme (the host's font)");
                return grid.view();
            }};
}

Section debugOutlines() {
    return {"Debug outline", [](double width) {
                Grid grid(width, 200, 70);
                struct Outline {
                    const char* caption;
                    DwColor color;
                };
                for (Outline o : {Outline{"hit area", DwColor::rgba(0.9, 0.15, 0.1)},
                                  Outline{"text column", DwColor::rgba(0.1, 0.35, 0.95)}}) {
                    auto view = make<LDDebugHighlightView>(DwRect{0, 0, 170, 50});
                    // The table above holds plain color values; each view gets a SysColor object
                    // of its own made from them.
                    view->setColor(make<SysColor>(o.color));
                    view->setCaption(o.caption);
                    grid.add(view, o.caption);
                }
                return grid.view();
            }};
}

} // namespace

std::vector<Section> smallAdditionSections() {
    // These calls only pair titles with builder functions. The views are made later, when the page
    // calls a section's build with the width it has. The builders capture nothing, so they can run
    // at any time after this returns.
    return {plainButtons(), sectionHeaderLabels(), debugOutlines()};
}

} // namespace gallery
