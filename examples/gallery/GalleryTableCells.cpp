// The library's table rows: plain rows in their places of a group, a chevron row, a button row, the
// cap rows of a list, a row of columns with one column lit, and section headers with and without
// ornaments.

#include "Gallery.h"

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewButtonCell.h"
#include "ludora/tables/LDTableViewCapCells.h"
#include "ludora/tables/LDTableViewCell.h"

using namespace ludora;

namespace gallery {

namespace {

/// One line of text as a row's contents.
class RowText : public SysView, public LDTableViewCellContents {
public:
    // The label is made in the initializer list because setTheme, called at the end of the
    // constructor, already writes colors and a font to it.
    explicit RowText(std::string text)
        : _label(make<SysLabel>(DwRect{})) {
        _label->setText(std::move(text));
        _label->setBackgroundColor(SysColor::clearColor());
        _label->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        setTheme(LDUITheme::sharedTheme());
    }
    void didConstruct() override {
        // The text keeps 12 points free on both sides, so a row 300 wide leaves 276 for the label.
        // layoutSubviews repeats the sum because the contents are made without a frame and get
        // their real size only later.
        _label->setFrame({12, 0, bounds().size.width - 24, bounds().size.height});
        addSubview(_label);
    }
    void layoutSubviews() override { _label->setFrame({12, 0, bounds().size.width - 24, bounds().size.height}); }
    // Nothing to reset: ListRows hands out the same cells again and again, and each keeps its one
    // text.
    void prepareForReuse() override {}
    Ref<LDUITheme> theme() const override { return _theme; }
    // The theme must not be null, since it is read right after it is stored. The highlighted color
    // is set along with the normal one, so that the label has a color of its own for a lit row.
    void setTheme(Ref<LDUITheme> theme) override {
        _theme = std::move(theme);
        _label->setTextColor(_theme->color(LDThemeColor::labelColor));
        _label->setHighlightedTextColor(_theme->color(LDThemeColor::highlightedButtonTitleColor));
        _label->setFont(_theme->font(LDThemeFont::boldTitleFont));
    }

private:
    Ref<SysLabel> _label;
    Ref<LDUITheme> _theme;
};

/// The rows of one list section, each made once; the page keeps them.
class ListRows : public SysObject, public SysTableViewDataSource {
public:
    // The section is ignored, so these rows suit a table with a single section; the callers here
    // address section 0 only.
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return cells.size(); }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath& path) override {
        // The stored cell itself is returned, not a dequeued copy, so state put on a cell from
        // outside, such as the lit column in columnsPage, is still there when the table asks
        // again. The row must be below cells.size(); it is not checked.
        return cells[path.row()];
    }
    std::vector<Ref<SysTableViewCell>> cells;
};

class Page : public LDTableView {
public:
    using LDTableView::LDTableView;
    // Null until fill sets it. redrawBackgrounds reads the cells through it, so it may run only
    // after that.
    Ref<ListRows> rows;
};

Ref<LDTableViewCell> textRow(const std::string& text) {
    auto cell = make<LDTableViewCell>("text");
    cell->setContents(make<RowText>(text));
    return cell;
}

/// A background's fill follows the table's ground, so it draws again once its row has its place.
void redrawBackgrounds(const Ref<Page>& table) {
    for (const Ref<SysTableViewCell>& cell : table->rows->cells)
        for (const Ref<SysView>& background : {cell->backgroundView(), cell->selectedBackgroundView()})
            if (background)
                background->setNeedsDisplay();
}

/// Shows `cells` in `table`, one row each.
Ref<Page> fill(Ref<Page> table, std::vector<Ref<SysTableViewCell>> cells) {
    table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
    // The rows must be in place before the table gets them as its data source and reloads. The
    // layout that follows gives the cells their positions, and only then is it useful to redraw
    // the backgrounds.
    table->rows = make<ListRows>();
    table->rows->cells = std::move(cells);
    table->setDataSource(table->rows);
    table->reloadData();
    table->layoutIfNeeded();
    redrawBackgrounds(table);
    return table;
}

Ref<SysView> listPage() {
    auto page = make<Page>(DwRect{0, 0, 300, 330}, SysTableViewStyle::grouped);
    std::vector<Ref<SysTableViewCell>> cells;
    // The cap rows are ordinary entries in the list and count as rows. The title is row 0, the
    // three names are rows 1 to 3, then come show more at 4, loading at 5 and the button at 6.
    cells.push_back(sectionHeaderCapCellWithTitleSection(page, "Top Players", 0));
    cells.push_back(textRow("José Smith"));
    auto chevron = textRow("Pia Berg");
    chevron->setAccessoryType(SysTableViewCellAccessoryType::disclosureIndicator);
    cells.push_back(chevron);
    cells.push_back(textRow("Ben Okafor (selected)"));
    cells.push_back(showMoreCapCellForSection(page, 0));
    cells.push_back(loadingCapCellForSection(page, 0));
    auto button = make<LDTableViewButtonCell>("ButtonCell");
    button->textLabel()->setText("Invite Friends");
    cells.push_back(button);
    fill(page, std::move(cells));
    // Selected through the table, so that its layout keeps the row lit.
    page->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath::forRowInSection(3, 0), false,
                                                     SysTableViewScrollPosition::none);
    // fill has already redrawn the backgrounds, but before the selection; this second pass covers
    // the row as it looks when selected.
    redrawBackgrounds(page);
    return page;
}

Ref<SysView> columnsPage() {
    auto cell = make<LDMultiColumnTableViewCell>("columns");
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    // The count matches the three contents handed over below; change both together.
    cell->setColumnCount(3);
    cell->setColumnSeparatorWidth(10);
    cell->setContentsArray({make<RowText>("Cara"), make<RowText>("Dora"), make<RowText>("Eli")});
    Ref<Page> table = fill(make<Page>(DwRect{0, 0, 620, 70}, SysTableViewStyle::grouped), {cell});
    // Columns count from 0, so 1 is "Dora" in the middle. It is lit after fill has laid out the
    // row, and without animation, so the picture shows the final look at once.
    cell->setHighlightedColumnHighlightedAnimated(1, true, false);
    return table;
}

Ref<SysView> header(LDSectionHeaderStyle style, const std::string& primary, std::optional<std::string> secondary,
                    std::optional<std::string> alternate = std::nullopt, double width = 300) {
    auto view = make<LDSectionHeader>();
    view->setTheme(LDUITheme::sharedTheme());
    view->setStyle(style);
    view->setPrimaryText(primary);
    view->setSecondaryText(std::move(secondary));
    view->setAlternatePrimaryText(std::move(alternate));
    // The width is set before the layout is forced, so the header arranges its texts for the width
    // it will really have. The last sample passes 220 instead of the default 300 to make space
    // short.
    view->setFrame({0, 0, width, 44});
    view->layoutIfNeeded();
    return view;
}

Section tableCells() {
    return {"Table cells", [](double width) {
                Grid grid(width, 310, 330);
                grid.add(listPage(), "title, rows, chevron, show more, loading, button");
                // The row of columns is 620 wide, twice the cell width of the first grid, so it
                // gets a grid of its own.
                Grid wide(width, 630, 70);
                wide.add(columnsPage(), "three columns, the middle one lit");
                Grid headers(width, 310, 44);
                headers.add(header(LDSectionHeaderStyle::ornaments, "Leaderboards", " (4)"), "ornaments");
                headers.add(header(LDSectionHeaderStyle::disclosure, "Recent Matches", std::nullopt), "disclosure");
                headers.add(header(LDSectionHeaderStyle::plain, "Friends", " 12 online"), "no ornaments");
                headers.add(header(LDSectionHeaderStyle::ornaments, "Achievements Earned This Week", " (12)",
                                   "Achievements", 220),
                            "the shorter text where space is short");
                // The height starts at 0 and is set at the end, once the loop has added up the
                // parts. Each part keeps its size and moves down to y: after a first part 330
                // high, the second would start at 330.
                auto all = make<SysView>(DwRect{0, 0, width, 0});
                double y = 0;
                for (const Ref<SysView>& part : {grid.view(), wide.view(), headers.view()}) {
                    DwRect frame = part->frame();
                    part->setFrame({0, y, frame.size.width, frame.size.height});
                    all->addSubview(part);
                    y += frame.size.height;
                }
                all->setFrame({0, 0, width, y});
                return all;
            }};
}

} // namespace

std::vector<Section> tableCellSections() {
    return {tableCells()};
}

} // namespace gallery
