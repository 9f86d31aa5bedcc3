/*
 * Turns item counts into row indexes and swaps the show-more row for the newly shown rows in one
 * table batch.
 */
#include "ludora/tables/LDShowMoreRows.h"

#include "ludora/tables/LDTableView.h"

#include <vector>

namespace ludora {

namespace {

// Rounds up, so a part-filled row counts: 7 items at width 3 give (7 + 2) / 3 = 3 rows. The width
// must not be 0.
int rowsFor(int items, int width) {
    return items <= 0 ? 0 : (items + width - 1) / width;
}

} // namespace

void LDShowMoreRows(const Ref<LDTableView>& table, std::size_t section, int header, int visible, int shown, int items,
                    int width, const std::function<void()>& update) {
    // With 1 header row, width 1, and 3 then 8 of 10 items shown, first is 4 and last is 1 + 8 + 1
    // = 10: row 4 goes, rows 4 to 9 come, and 5 rows become 10.
    int first = header + rowsFor(visible, width);
    int last = header + rowsFor(shown, width) + (shown < items ? 1 : 0);
    table->beginUpdates();
    if (visible < items)
        table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath{section, std::size_t(first)}},
                                                      SysTableViewRowAnimation::fade);
    std::vector<SysIndexPath> inserted;
    for (int row = first; row < last; ++row)
        inserted.push_back(SysIndexPath{section, std::size_t(row)});
    table->insertRowsAtIndexPathsWithRowAnimation(inserted, SysTableViewRowAnimation::fade);
    if (update)
        update();
    table->endUpdates();
}

} // namespace ludora
