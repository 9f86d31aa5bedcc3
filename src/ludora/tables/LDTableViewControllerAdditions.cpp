/*
 * Supplies a titled, themed button row, taking a cell back from the table where it can; theme and
 * title are set on every call because a reused cell still carries those of its former row.
 */
#include "ludora/tables/LDTableViewControllerAdditions.h"

#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableViewButtonCell.h"

namespace ludora {

Ref<LDTableViewButtonCell> _ldTableViewButtonCellWithTitleTheme(const Ref<SysViewController>&,
                                                                const Ref<SysTableView>& table,
                                                                const std::string& title, Ref<LDUITheme> theme) {
    static const std::string identifier = "ButtonCell";
    Ref<LDTableViewButtonCell> cell;
    // Without a table, or when the dequeued cell is of another class, `cell` stays null and a new
    // one is made.
    if (table)
        cell = std::dynamic_pointer_cast<LDTableViewButtonCell>(table->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = make<LDTableViewButtonCell>(identifier);
    cell->setTheme(theme ? std::move(theme) : LDUITheme::sharedTheme());
    cell->textLabel()->setText(title);
    return cell;
}

} // namespace ludora
