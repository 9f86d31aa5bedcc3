// Cell backgrounds in every style and place, the pickers' title view and the themed text field.

#include "Gallery.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/controls/LDTextField.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

using namespace ludora;

namespace gallery {

namespace {

using Location = SysTableViewCellSectionLocation;
using Style = LDCellBackgroundStyle;

/// A patch of the felt ground, as a table shows it behind its rows.
Ref<SysView> feltPatch(DwSize size) {
    // The patch sits at the origin with only its size chosen by the caller; its pattern comes from
    // the same theme image as the table rows' ground.
    auto patch = make<SysView>(DwRect{0, 0, size.width, size.height});
    patch->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    return patch;
}

/// One background 140 wide on a patch of felt: as high as the button art it shows, else 44.
Ref<SysView> onFelt(const Ref<LDCellBackgroundView>& background) {
    // Style, columns and cells must be settled before a background comes here, because its height
    // is read from what cell 0 draws at this moment. The width leaves equal margins: 8 + 140 + 8 =
    // 156.
    Ref<SysView> patch = feltPatch({156, 56});
    double height = 44;
    // Both the descriptor and its border image may be null, and the descriptor is tested first. If
    // either is missing the height stays 44.
    if (auto first = background->drawDescriptorForCellIndex(0); first && first->borderImage())
        height = first->borderImage()->size().height;
    // Centres the row in the 56 of the patch on a whole coordinate, so edges stay sharp. A height
    // of 44 gives y = 6; a height of 37 gives 9.5, which rounds up to 10.
    background->setFrame({8, std::round((56 - height) / 2), 140, height});
    patch->addSubview(background);
    return patch;
}

// Selected and plain rows come from different factories, so the choice is made at creation and not
// switched afterwards. The location is set without animation, so the row is in its final place
// when drawn.
Ref<LDCellBackgroundView> groupedRow(Location location, bool selected) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    auto view = selected ? LDCellBackgroundView::selectedCellBackgroundWithTheme(theme)
                         : LDCellBackgroundView::cellBackgroundWithTheme(theme);
    view->setSectionLocationAnimated(location, false);
    return view;
}

// The two button styles start from the button factories and the rest from a grouped row that
// stands alone. The exact style is then set on either kind, which is how a small button differs
// from a button here.
Ref<LDCellBackgroundView> styledRow(Style style, bool selected) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    Ref<LDCellBackgroundView> view;
    if (style == Style::button || style == Style::smallButton)
        view = selected ? LDCellBackgroundView::selectedButtonCellBackgroundWithTheme(theme)
                        : LDCellBackgroundView::buttonCellBackgroundWithTheme(theme);
    else
        view = groupedRow(Location::alone, selected);
    view->setBackgroundStyle(style);
    // Runs after the style is set so that the border images are worked out with the new style in
    // place. onFelt() later reads the border image for the row's height.
    view->configureBorderImages();
    // Rows on a header's ground take its glow as their fill; the others the felt.
    view->setFillImage(style == Style::dimmedSelection ? theme->headerBackgroundWithGlowForWidth(320)
                                                       : theme->backgroundImage());
    // Tied to the fill chosen above: the flag is true only for the style that takes the header's
    // glow. A new style on a header's ground has to be added to both conditions.
    view->setIgnoreFillPhaseYOffset(style == Style::dimmedSelection);
    return view;
}

// The results are string literals, so the pointers stay valid. The caller wraps them in
// std::string because two C strings cannot be joined with +.
const char* styleName(Style style) {
    switch (style) {
    case Style::tableCell:
        return "row";
    case Style::button:
        return "button";
    case Style::smallButton:
        return "small button";
    case Style::darkSelection:
        return "dark selection";
    case Style::sectionCap:
        return "section cap";
    case Style::empty:
        return "status (nothing)";
    case Style::dimmedSelection:
        return "dimmed selection";
    case Style::showMore:
        return "show more";
    }
    // Reached only by a value outside the listed styles. With no default case, a compiler can warn
    // when a new style has no name.
    return "";
}

Section cellBackgrounds() {
    return {"Cell backgrounds", [](double width) {
                Grid grid(width, 170, 60);
                const std::pair<Location, const char*> places[] = {
                    {Location::top, "top"},
                    {Location::middle, "middle"},
                    {Location::bottom, "bottom"},
                    {Location::alone, "alone"},
                };
                // Four places, each plain and then selected, make eight tiles, with the pair side
                // by side in the order added.
                for (auto [location, name] : places)
                    for (bool selected : {false, true})
                        grid.add(onFelt(groupedRow(location, selected)),
                                 std::string(name) + (selected ? ", selected" : ""));
                // The ordinary row style is left out here, as the grouped rows above stand for it.
                // Seven styles in two states add fourteen tiles.
                for (Style style : {Style::button, Style::smallButton, Style::darkSelection, Style::sectionCap,
                                    Style::empty, Style::dimmedSelection, Style::showMore})
                    for (bool selected : {false, true})
                        grid.add(onFelt(styledRow(style, selected)),
                                 std::string(styleName(style)) + (selected ? ", selected" : ""));

                auto columns = groupedRow(Location::alone, true);
                // The count goes in before the selection, so column 1 already lies within the
                // three columns when it is chosen.
                columns->setColumnCount(3);
                columns->setSelectedColumn(1);
                grid.add(onFelt(columns), "three columns, one selected");
                auto cells = groupedRow(Location::alone, false);
                cells->setCellCount(3);
                cells->setCellGapWidth(6);
                // The list holds one location for each cell, so its length must follow the cell
                // count of 3. It takes the place of the single location groupedRow() set.
                cells->setSectionLocations({Location::alone, Location::alone, Location::alone});
                grid.add(onFelt(cells), "three cells");
                return grid.view();
            }};
}

/// A crimson strip like the navigation bar the title view stands in.
Ref<SysView> barStrip(const Ref<LDMatchmakerNavView>& title) {
    // The strip is sized from the title's frame, so the title must have its frame already. A title
    // of 190 by 44 gives a strip of 210 by 44, with 10 free at either side.
    DwSize size = title->frame().size;
    auto strip = make<SysView>(DwRect{0, 0, size.width + 20, size.height});
    strip->setBackgroundColor(SysColor::colorWithRGBA(0.45, 0.06, 0.1, 1));
    title->setFrame({10, 0, size.width, size.height});
    strip->addSubview(title);
    return strip;
}

Ref<LDMatchmakerNavView> navTitle(bool miniBar, bool withRange) {
    auto view = make<LDMatchmakerNavView>();
    view->titleLabel()->setText("Invite Friends");
    // Without a range the text is never set, not set to an empty string, so that sample shows the
    // title by itself.
    if (withRange)
        view->setPlayerRangeText("2-4 Players");
    view->setInMiniBar(miniBar);
    view->setFrame(miniBar ? DwRect{0, 0, 320, 32} : DwRect{0, 0, 190, 44});
    // Layout is run by hand once the text, the bar mode and the frame are all in place. barStrip()
    // then moves the view but keeps its size, so this layout still fits.
    view->layoutSubviews();
    return view;
}

Section matchmakerTitles() {
    return {"Matchmaker title", [](double width) {
                // The widest strip is the landscape one, 320 + 20 = 340, which fits in the 350
                // given here; the tallest is 44 against 48.
                Grid grid(width, 350, 48);
                grid.add(barStrip(navTitle(false, false)), "title alone");
                grid.add(barStrip(navTitle(false, true)), "with the player range");
                grid.add(barStrip(navTitle(true, false)), "landscape bar");
                grid.add(barStrip(navTitle(true, true)), "landscape bar, player range");
                return grid.view();
            }};
}

/// Starts editing once it is on screen.
class EditingField : public LDTextField {
public:
    using LDTextField::LDTextField;
    void didMoveToWindow() override {
        LDTextField::didMoveToWindow();
        // The call can also come when the view leaves its window; window() is then null and the
        // field does not ask for focus.
        if (window())
            becomeFirstResponder();
    }
};

Ref<SysView> fieldOnFelt(const Ref<LDTextField>& field) {
    // The margins are 8 all round: 8 + 220 + 8 = 236 across and 8 + 31 + 8 = 47 down. Changing the
    // field's size means changing the patch as well.
    Ref<SysView> patch = feltPatch({236, 47});
    field->setFrame({8, 8, 220, 31});
    patch->addSubview(field);
    return patch;
}

Section textFields() {
    return {"Text field", [](double width) {
                Grid grid(width, 250, 50);
                auto empty = make<LDTextField>();
                empty->setPlaceholder("Player name");
                grid.add(fieldOnFelt(empty), "empty, with placeholder");
                // Only the subclass differs from the other samples. Editing does not begin here,
                // as the field has no window until the grid's view is shown.
                auto editing = make<EditingField>();
                editing->setText("Ada Stone");
                grid.add(fieldOnFelt(editing), "editing");
                auto disabled = make<LDTextField>();
                disabled->setText("Milo Reyes");
                disabled->setEnabled(false);
                grid.add(fieldOnFelt(disabled), "disabled");
                auto header = make<LDTextField>();
                header->setUseHeaderViewAppearance(true);
                header->setPlaceholder("Message");
                Ref<SysView> crimson = fieldOnFelt(header);
                // Replaces the felt that fieldOnFelt() put down, using the same crimson as
                // barStrip(), so the header look is seen on a ground like a bar's.
                crimson->setBackgroundColor(SysColor::colorWithRGBA(0.45, 0.06, 0.1, 1));
                grid.add(crimson, "on a header");
                // Both pairs deduce to a location and a const char*, though the literals differ in
                // length, so they can share one list. The name serves as placeholder and caption
                // alike.
                for (auto [location, name] :
                     {std::pair{Location::top, "top of a group"}, std::pair{Location::bottom, "bottom of a group"}}) {
                    auto field = make<LDTextField>();
                    field->setSectionLocation(location);
                    field->setPlaceholder(name);
                    grid.add(fieldOnFelt(field), name);
                }
                return grid.view();
            }};
}

} // namespace

std::vector<Section> cellSections() {
    return {cellBackgrounds(), matchmakerTitles(), textFields()};
}

} // namespace gallery
