/*
 * Builds a table section whose single row holds one button per title, and routes touches on them
 * to the configured actions. Preparing a cell's contents creates or reuses a button, wires it to
 * this section and records the pair in `_wired`; laying out the cell afterwards sizes and centres
 * what was prepared. A touch arrives through the responder's action handler, which looks the
 * button up in `_wired` and sends the action stored there. The column index ties titles, actions
 * and contents views together, so both lists must be in the same order.
 */
#include "ludora/tables/LDTableSectionButtonRow.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ludora {

namespace {

// Wiring, unwiring and the handler in `didConstruct` all name this one object; a different one in
// any of them would break the match.
const SysAction<Ref<SysButton>> buttonTouched{"buttonWasTouched:"};

// Both the column width and the cell's separator use this gap; they must agree or the columns no
// longer fill the row exactly.
constexpr double columnGap = 10.0;
// Applied when measuring the footer text and when placing its label, so that the text wraps at the
// same width in both.
constexpr double footerSideMargin = 10.0;
constexpr double footerFontSize = 15.0;

// A path of section 1, row 0, column 2 gives 2; a path with only section and row gives 0, the
// single button.
std::size_t columnOf(const SysIndexPath& path) {
    return path.length() > 2 ? path.indexAtPosition(2) : 0;
}

/// The button that a button row's contents view holds: its last subview.
Ref<LDButton> buttonIn(const Ref<SysView>& contents) {
    // Looking at the last subview works because the preparing method adds the button last; a view
    // added after it would hide it from here.
    if (!contents || contents->subviews().empty())
        return nullptr;
    return std::dynamic_pointer_cast<LDButton>(contents->subviews().back());
}

// Shared by measuring and drawing so the computed height fits the text. A theme without the info
// font falls back to the system font at the same size.
Ref<SysFont> footerFont() {
    Ref<SysFont> font = LDUITheme::sharedTheme()->font(LDThemeFont::infoFont);
    return font ? font->fontWithSize(footerFontSize) : SysFont::systemFontOfSize(footerFontSize);
}

} // namespace

LDTableSectionButtonRow::LDTableSectionButtonRow()
    : _useFullColumnWidth(SysScreen::userInterfaceIdiom() != SysUserInterfaceIdiom::pad) {}

LDTableSectionButtonRow::~LDTableSectionButtonRow() {
    // Buttons are shared with cells and may outlive the section, so none may keep pointing at it.
    // Naming `this` as target leaves alone a button that has since been wired to another section.
    for (const Wired& wired : _wired)
        wired.button->removeTargetActionForControlEvents(this, &buttonTouched, SysControlEventTouchUpInside);
}

void LDTableSectionButtonRow::didConstruct() {
    SysResponder::didConstruct();
    handleAction(buttonTouched, std::function<void(Ref<SysButton>)>([this](Ref<SysButton> button) {
                     buttonWasTouched(std::dynamic_pointer_cast<LDButton>(button));
                 }));
}

Ref<LDTableSectionButtonRow> LDTableSectionButtonRow::sectionWithButtonTitleAction(std::string title,
                                                                                   const Action* action) {
    auto section = make<LDTableSectionButtonRow>();
    section->setButtonTitles({std::move(title)});
    // The section stores only the pointer, so the action must outlive it.
    section->setButtonActions({action});
    return section;
}

std::vector<Ref<LDButton>> LDTableSectionButtonRow::buttons() const {
    std::vector<Ref<LDButton>> buttons;
    for (const Wired& wired : _wired)
        buttons.push_back(wired.button);
    return buttons;
}

const LDTableSectionButtonRow::Action* LDTableSectionButtonRow::actionAt(std::size_t column) const {
    // A list shorter than the titles acts like one padded with null: with three titles and two
    // actions, column 2 has no action and its button is disabled.
    return column < _buttonActions.size() ? _buttonActions[column] : nullptr;
}

// Sizes

std::optional<int> LDTableSectionButtonRow::tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) {
    return int(_buttonTitles.size());
}

std::string LDTableSectionButtonRow::tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) {
    // Two titles give "LDTable2ButtonRow". Sections with equally many buttons share the
    // identifier, which is why a reused cell can bring a button wired elsewhere.
    return SysFormat("LDTable%dButtonRow", _buttonTitles.size());
}

double LDTableSectionButtonRow::tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) {
    bool large = _buttonType == LDButtonKind::largeRibbon || _buttonType == LDButtonKind::largeRibbonOnHeader;
    return large ? 46.0 : 37.0;
}

double LDTableSectionButtonRow::sectionFooterHeightInTableView(const Ref<LDTableView>& table) {
    if (!_footerText || !table)
        return _footerHeight;
    // The height is unbounded so that the text wraps freely. Text measuring 40 high with a footer
    // height of 5 gives 45.
    DwSize limit{table->frame().size.width - 2 * footerSideMargin, std::numeric_limits<double>::max()};
    return _footerHeight + SysStringSizeWithFontConstrainedToSize(_footerText, footerFont(), limit).height;
}

Ref<SysView> LDTableSectionButtonRow::sectionFooterViewInTableView(const Ref<LDTableView>& table) {
    if (!_footerText || !table)
        return nullptr;
    double width = table->frame().size.width, height = sectionFooterHeightInTableView(table);
    auto footer = make<SysView>(DwRect{0, 0, width, height});
    auto label = make<SysLabel>(DwRect{footerSideMargin, 0, width - 2 * footerSideMargin, height});
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    label->setText(_footerText);
    label->setTextAlignment(SysTextAlignment::center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(TyLineBreakMode::wordWrap);
    label->setFont(footerFont());
    label->setTextColor(theme->color(LDThemeColor::infoTextColor));
    label->setShadowColor(theme->color(LDThemeColor::embossColor));
    label->setShadowOffset({0, 1.0});
    label->setBackgroundColor(SysColor::clearColor());
    label->setOpaque(false);
    label->setAutoresizingMask(0);
    footer->addSubview(label);
    return footer;
}

double LDTableSectionButtonRow::contentViewWidthForTableView(const Ref<LDTableView>& table) const {
    if (!table || _buttonTitles.empty())
        return 0;
    double n = double(_buttonTitles.size());
    // A table 320 wide with a background inset of 10 and two titles gives (320 - 20 - 10) / 2 =
    // 145 per column. Rounding down keeps the columns from overrunning the row.
    return std::floor((table->frame().size.width - 2 * table->_backgroundInset() - columnGap * (n - 1)) / n);
}

double LDTableSectionButtonRow::minButtonWidthForTable(const Ref<LDTableView>& table) const {
    // A width equal to the threshold still counts as narrow, as does a missing table.
    bool wide = table && table->frame().size.width > _minButtonWidthThreshold;
    return wide ? _minButtonWidthForWideTable : _minButtonWidthForNarrowTable;
}

void LDTableSectionButtonRow::centerButtonTableWidth(const Ref<SysView>& button, double width) {
    if (!button)
        return;
    DwRect frame = button->frame();
    // Only ever narrows: a button 100 wide in a width of 145 stays 100 and moves to x =
    // floor(22.5) = 22. Any earlier x is overwritten; y and height stay.
    frame.size.width = std::min(frame.size.width, width);
    frame.origin.x = std::floor((width - frame.size.width) * 0.5);
    button->setFrame(frame);
}

// Contents

Ref<SysView> LDTableSectionButtonRow::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                                 const Ref<SysView>& given,
                                                                                 const Ref<LDTableViewCell>&,
                                                                                 const SysIndexPath& path) {
    std::size_t column = columnOf(path);
    Ref<SysView> contents = given;
    if (!contents)
        contents = make<SysView>(
            DwRect{0, 0, contentViewWidthForTableView(table), tableViewHeightForRowAtIndexPath(table, path)});
    Ref<LDButton> button = buttonIn(contents);
    if (!button) {
        button = make<LDButton>(LDUITheme::sharedTheme(), _buttonType);
        button->setAutoresizingMask(0);
        contents->addSubview(button);
    }
    // A reused button may still be wired to another section, or to another action of this one.
    button->removeTargetActionForControlEvents(nullptr, &buttonTouched, SysControlEventTouchUpInside);
    if (const Action* action = actionAt(column)) {
        button->addTargetActionForControlEvents(self<SysResponder>(), buttonTouched, SysControlEventTouchUpInside);
        // One entry per button, updated in place, so that a touch finds the latest action and not
        // one from an earlier use of the button.
        auto wired = std::find_if(_wired.begin(), _wired.end(), [&](const Wired& w) { return w.button == button; });
        if (wired == _wired.end())
            _wired.push_back({button, action});
        else
            wired->action = action;
        button->setEnabled(true);
    } else {
        button->setEnabled(false);
    }
    button->setTitleForState(column < _buttonTitles.size() ? std::optional(_buttonTitles[column]) : std::nullopt,
                             SysControlStateNormal);
    return contents;
}

void LDTableSectionButtonRow::buttonWasTouched(const Ref<LDButton>& button) {
    auto wired = std::find_if(_wired.begin(), _wired.end(), [&](const Wired& w) { return w.button == button; });
    if (wired == _wired.end() || !wired->action)
        return;
    // Holds the section until the send returns, since whatever answers the action may drop the
    // table's reference to it.
    Ref<SysResponder> keep = self<SysResponder>();
    _ldSendActionViaResponderWithObject<SysResponder>(*wired->action, button, nullptr);
}

void LDTableSectionButtonRow::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (const Action* action = actionAt(columnOf(path)))
        _ldSendActionViaResponderWithObject<SysResponder>(*action, table, nullptr);
    // The touched path may carry a column, while the table's own rows have just section and row,
    // so the path is rebuilt without it.
    if (table)
        table->deselectRowAtIndexPathAnimated(SysIndexPath::forRowInSection(path.row(), path.section()), true);
}

// Layout

void LDTableSectionButtonRow::tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                     const Ref<LDTableViewCell>& cell,
                                                                     const SysIndexPath& path) {
    if (!cell)
        return;
    cell->setBackgroundStyle(LDCellBackgroundStyle::empty);
    cell->setContentsInset(_buttonInsets);
    double columnWidth = contentViewWidthForTableView(table);
    double height = tableViewHeightForRowAtIndexPath(table, path);
    if (auto columns = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell)) {
        columns->setColumnSeparatorWidth(columnGap);
        layOutColumns(columns->contentsArray(), columnWidth, height, table);
    } else {
        layOutSingle(cell, columnWidth, height, table);
    }
}

void LDTableSectionButtonRow::layOutColumns(const std::vector<Ref<SysView>>& columns, double columnWidth, double height,
                                            const Ref<LDTableView>& table) {
    std::vector<Ref<LDButton>> buttons;
    for (const Ref<SysView>& contents : columns)
        if (Ref<LDButton> button = buttonIn(contents))
            buttons.push_back(button);
    double width = columnWidth;
    if (!_useFullColumnWidth) {
        // One width for all: the widest title, but no narrower than the table asks.
        width = minButtonWidthForTable(table);
        for (const Ref<LDButton>& button : buttons)
            width = std::max(width, button->sizeThatFits({0, 0}).width);
    }
    // With titles 80 and 120 wide, a minimum of 100 and columns of 145, every button gets 120; a
    // title needing 200 is held to 145.
    width = std::min(width, columnWidth);
    for (const Ref<LDButton>& button : buttons) {
        DwPoint origin = button->frame().origin;
        button->setFrame({origin.x, origin.y, width, height});
        centerButtonTableWidth(button, columnWidth);
    }
}

void LDTableSectionButtonRow::layOutSingle(const Ref<LDTableViewCell>& cell, double columnWidth, double height,
                                           const Ref<LDTableView>& table) {
    Ref<LDButton> button = buttonIn(cell->contents());
    if (!button)
        return;
    const DwEdgeInsets& insets = cell->contentInsets();
    double width;
    DwPoint origin;
    if (_useFullColumnWidth) {
        width = columnWidth;
        origin = cell->contents()->frame().origin;
        origin.y += insets.top;
    } else {
        width = std::max(button->sizeThatFits({0, 0}).width, minButtonWidthForTable(table));
        // The top inset from the top, not from where the last layout left the button: a reused row's
        // button would sink further at every reload.
        origin = {button->frame().origin.x, insets.top};
    }
    button->setFrame(
        {origin.x + insets.left, origin.y, width - insets.left - insets.right, height - insets.top - insets.bottom});
    // Also caps the width, which the branch for narrower buttons leaves unlimited. With left and
    // right insets of 10, a column of 300 and a title needing 120, the button becomes 100 wide and
    // is centred in 280, at x = 90.
    centerButtonTableWidth(button, columnWidth - insets.left - insets.right);
}

} // namespace ludora
