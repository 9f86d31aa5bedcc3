// The look's buttons and segmented controls, on the felt and velvet they are made for, in their states.

#include "Gallery.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDHeaderSegmentedControl.h"
#include "ludora/controls/LDInviteButton.h"
#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/controls/LDStretchableRibbonButton.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/look/theme/LDUITheme.h"

using namespace ludora;

namespace gallery {

namespace {

// Lays out samples of the look's controls, each on a patch of the ground it belongs to. Both
// button sections run through the same table of states, which putInState applies once a button has
// its title and size. The segmented controls vary the selected segment instead. Placing a control
// on its ground comes last in each loop, because onGround reads the size from the control's frame
// and then moves it. The sections are functions of the width, so a control is made when its
// section is drawn up.
struct State {
    const char* name;
    bool pressed, enabled;
};
// Pressed and disabled are separate samples; the two are not combined.
constexpr State kStates[] = {{"normal", false, true}, {"pressed", true, true}, {"disabled", false, false}};

/// `item` on a piece of the felt ground, or of a header's velvet.
Ref<SysView> onGround(const Ref<SysView>& item, bool header = false, double margin = 8) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    // Taken before the frame is replaced below. A button of 150 by 36 with a margin of 8 gets a
    // ground of 166 by 52.
    DwSize size = item->frame().size;
    auto ground = make<SysView>(DwRect{0, 0, size.width + 2 * margin, size.height + 2 * margin});
    ground->setBackgroundColor(SysColor::colorWithPatternImage(header ? theme->image(LDThemeImage::headerBackground)
                                                                      : theme->backgroundImage()));
    item->setFrame({margin, margin, size.width, size.height});
    ground->addSubview(item);
    return ground;
}

// Sets both flags every time, so nothing is left over from an earlier state.
void putInState(const Ref<SysControl>& control, const State& state) {
    control->setHighlighted(state.pressed);
    control->setEnabled(state.enabled);
}

Section ribbonButtons() {
    return {"Ribbon buttons", [](double width) {
                Grid grid(width, 180, 62);
                // The position in this list is cast to LDButtonKind, so the order must follow that
                // enum, and the loop's 8 must match the length. Even positions are the plain kinds
                // and odd ones the header kinds.
                const char* kinds[] = {"large",
                                       "large, header",
                                       "small",
                                       "small, header",
                                       "alternate",
                                       "alternate, header",
                                       "small, large title",
                                       "small, large title, header"};
                for (int kind = 0; kind < 8; ++kind)
                    for (const State& state : kStates) {
                        auto button = make<LDButton>(nullptr, LDButtonKind(kind));
                        // Odd kinds get the header title: kind 3, "small, header", reads "Add
                        // Friend" and is placed on velvet further down, while kind 2 reads "Play
                        // Now" on felt.
                        button->setTitleForState(std::string(kind % 2 ? "Add Friend" : "Play Now"),
                                                 SysControlStateNormal);
                        // Asked after the title is set, so that the size can allow for it. The
                        // button has no frame yet, and onGround needs one.
                        DwSize size = button->sizeThatFits({0, 0});
                        button->setFrame({0, 0, size.width, size.height});
                        putInState(button, state);
                        grid.add(onGround(button, kind % 2 == 1), std::string(kinds[kind]) + ", " + state.name);
                    }
                for (const State& state : kStates) {
                    // This button stretches, so it gets a fixed 150 by 36 instead of being asked
                    // for a size.
                    auto button = make<LDStretchableRibbonButton>(DwRect{0, 0, 150, 36});
                    button->setTitleForState(std::string("All Games"), SysControlStateNormal);
                    putInState(button, state);
                    grid.add(onGround(button), std::string("stretchable, ") + state.name);
                }
                return grid.view();
            }};
}

Section inviteButtons() {
    return {"Invite buttons", [](double width) {
                Grid grid(width, 120, 40);
                struct Style {
                    LDInviteButtonStyle style;
                    const char* title;
                    const char* name;
                };
                const Style styles[] = {{LDInviteButtonStyle::invite, "Invite", "invite"},
                                        {LDInviteButtonStyle::uninviteNow, "Uninvite Now", "uninvite now"},
                                        {LDInviteButtonStyle::remove, "Remove", "remove"}};
                for (const Style& s : styles)
                    for (const State& state : kStates) {
                        auto button = make<LDInviteButton>(LDUITheme::sharedTheme());
                        button->setButtonStyle(s.style);
                        button->titleLabel()->setText(std::string(s.title));
                        // Comes after the style and the text, since both can affect the size that
                        // onGround reads.
                        button->sizeToFit();
                        putInState(button, state);
                        grid.add(onGround(button), std::string(s.name) + ", " + state.name);
                    }
                return grid.view();
            }};
}

/// "Friends 12" with the count marked as the label's secondary part.
Ref<SysAttributedString> countedLabel(const std::string& name, const std::string& count) {
    auto text = make<SysMutableAttributedString>(name + " " + count);
    // The range skips the name and the space: for "Friends" and "12" it starts at 7 + 1 = 8 and is
    // 2 long. The sizes count bytes, which equal characters for the plain ASCII names used here;
    // an accented name would make them differ.
    text->addAttribute(LDStringAttributeSegmentedControlSecondaryLabelMarker, 1, {name.size() + 1, count.size()});
    return text->copy();
}

Section segmentedControls() {
    return {"Ribbon and header segmented controls", [](double width) {
                Grid grid(width, 360, 64);
                // One sample for each of the indexes 0, 1 and 2, each with a fresh control,
                // because a view can sit on only one ground.
                for (unsigned selected = 0; selected < 3; ++selected) {
                    auto ribbon = make<LDRibbonSegmentedControl>();
                    ribbon->setFrame({0, 0, 320, ribbon->defaultHeight()});
                    ribbon->setSelectedSegmentIndex(selected);
                    grid.add(onGround(ribbon), "time scope, segment " + std::to_string(selected) + " selected");
                }
                struct Look {
                    LDHeaderSegmentedControlStyle style;
                    const char* name;
                };
                const Look looks[] = {{LDHeaderSegmentedControlStyle::headerStrip, "header strip"},
                                      {LDHeaderSegmentedControlStyle::ribbon, "ribbon"},
                                      {LDHeaderSegmentedControlStyle::largeRibbon, "large ribbon"}};
                // Segment 0 has a count and segment 1 is a plain string, so each look is shown
                // with the selection on both kinds of label.
                for (const Look& look : looks)
                    for (unsigned selected : {0u, 1u}) {
                        auto header = make<LDHeaderSegmentedControl>();
                        header->setSegmentedControlStyle(look.style);
                        header->setLabels(
                            {countedLabel("Friends", "12"), std::string("Games"), countedLabel("Requests", "3")});
                        header->setSelectedSegmentIndex(selected);
                        // The height is asked for once the style and labels are in place, so it
                        // can depend on them.
                        header->setFrame({0, 0, 320, header->defaultHeight()});
                        // Only the header strip goes on velvet; both ribbon looks lie on felt.
                        grid.add(onGround(header, look.style == LDHeaderSegmentedControlStyle::headerStrip),
                                 std::string(look.name) + ", segment " + std::to_string(selected) + " selected");
                    }
                return grid.view();
            }};
}

} // namespace

std::vector<Section> lookButtonSections() {
    return {ribbonButtons(), inviteButtons(), segmentedControls()};
}

} // namespace gallery
