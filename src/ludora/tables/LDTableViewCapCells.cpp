/*
 * Builds the title, show-more and loading rows of a list section from ordinary table cells with a
 * section header laid over them. The three row functions go through `capCellWithText`, which takes
 * a reused or new cell and then writes the text and selection style afresh. The header is found
 * again by its place as the last subview, so nothing may be added to a cap cell above it.
 */
#include "ludora/tables/LDTableViewCapCells.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

namespace {

constexpr double capFontSize = 16.0;

/// The cap cell `identifier` with `text` on its face.
Ref<LDTableViewCell> capCellWithText(const Ref<LDTableView>& table, const std::string& identifier,
                                     LDSectionHeaderStyle style, std::optional<std::string> text,
                                     SysTableViewCellSelectionStyle selection) {
    // A reused cell still carries the text and selection of its last use, so both are set below on
    // every call.
    Ref<LDTableViewCell> cell = capCellWithReuseIdentifierSectionHeaderStyleTableView(identifier, style, table);
    if (Ref<LDSectionHeader> header = sectionHeaderOfCapCell(cell))
        header->setPrimaryText(std::move(text));
    cell->setSelectionStyle(selection);
    return cell;
}

} // namespace

Ref<LDTableViewCell> capCellWithReuseIdentifierSectionHeaderStyleTableView(const std::string& identifier,
                                                                           LDSectionHeaderStyle style,
                                                                           const Ref<LDTableView>& table) {
    // Without a table there is nothing to reuse and a new cell is built. A dequeued cell of
    // another class is passed over in the same way.
    if (table)
        if (auto reused =
                std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier(identifier)))
            return reused;
    // The cell carries `identifier` so that a later dequeue can find it. `style` counts only for
    // new cells, so one identifier should always go with one header style.
    auto cell = make<LDTableViewCell>(identifier, SysTableViewStyle::grouped, LDCellBackgroundStyle::sectionCap);
    auto header = make<LDSectionHeader>();
    header->setFontSize(capFontSize);
    header->setStyle(style);
    header->setTheme(LDUITheme::sharedTheme());
    // The header starts at the cell's bounds and stretches with them, as the cell may get its real
    // size later.
    header->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    header->setFrame(cell->bounds());
    cell->addSubview(header);
    return cell;
}

Ref<LDSectionHeader> sectionHeaderOfCapCell(const Ref<LDTableViewCell>& cell) {
    if (!cell || cell->subviews().empty())
        return nullptr;
    return std::dynamic_pointer_cast<LDSectionHeader>(cell->subviews().back());
}

Ref<LDTableViewCell> sectionHeaderCapCellWithTitleSection(const Ref<LDTableView>& table,
                                                          const std::optional<std::string>& title, int section) {
    // Only a missing title gives no row; an empty one still does.
    if (!title)
        return nullptr;
    // Section 2 asks for `topCap-2`, so its title cell is not handed to section 3.
    return capCellWithText(table, SysFormat("topCap-%d", section), LDSectionHeaderStyle::ornaments, title,
                           SysTableViewCellSelectionStyle::none);
}

Ref<LDTableViewCell> showMoreCapCellForSection(const Ref<LDTableView>& table, int) {
    Ref<LDTableViewCell> cell =
        capCellWithText(table, "showMore", LDSectionHeaderStyle::disclosure, LDLocalizedString("SHOW_MORE_TEXT"),
                        SysTableViewCellSelectionStyle::blue);
    // New cap cells start as `sectionCap`, so the style is changed here, which also rebuilds the
    // backgrounds.
    cell->setBackgroundStyle(LDCellBackgroundStyle::showMore);
    return cell;
}

Ref<LDTableViewCell> loadingCapCellForSection(const Ref<LDTableView>& table, int) {
    return capCellWithText(table, "bottomCapLoading", LDSectionHeaderStyle::plain, LDLocalizedString("LOADING"),
                           SysTableViewCellSelectionStyle::none);
}

} // namespace ludora
