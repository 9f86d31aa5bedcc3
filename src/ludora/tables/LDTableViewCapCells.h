#pragma once

#include "ludora/tables/LDSectionHeader.h"

#include <optional>
#include <string>

namespace ludora {

class LDTableView;
class LDTableViewCell;

// Full-width rows above and below the items of a list section: its title at the top, and the show-more
// or loading row at its bottom. A cap cell's whole face is a section header, the cell's last subview.

/// A reusable cell of `table` with `identifier` as it is, else a new cap cell with a header of `style`.
Ref<LDTableViewCell> capCellWithReuseIdentifierSectionHeaderStyleTableView(const std::string& identifier,
                                                                           LDSectionHeaderStyle style,
                                                                           const Ref<LDTableView>& table);
/// The title row of a section, kept apart from other sections' by its identifier; none without a title.
Ref<LDTableViewCell> sectionHeaderCapCellWithTitleSection(const Ref<LDTableView>& table,
                                                          const std::optional<std::string>& title, int section);
/// The row that shows more items; the section is not used.
Ref<LDTableViewCell> showMoreCapCellForSection(const Ref<LDTableView>& table, int section);
/// The row that says items are loading; the section is not used.
Ref<LDTableViewCell> loadingCapCellForSection(const Ref<LDTableView>& table, int section);
/// The header that fills a cap cell; none for another cell.
Ref<LDSectionHeader> sectionHeaderOfCapCell(const Ref<LDTableViewCell>& cell);

} // namespace ludora
