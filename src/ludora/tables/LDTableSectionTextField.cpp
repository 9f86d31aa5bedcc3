/*
 * Wraps the section's text field in a plain holder view, which becomes the row's contents, and
 * sets the cell's insets whenever a new holder is made.
 */
#include "ludora/tables/LDTableSectionTextField.h"

#include "ludora/host/ui/SysTextField.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

Ref<SysView> LDTableSectionTextField::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&,
                                                                                 const Ref<SysView>& contents,
                                                                                 const Ref<LDTableViewCell>& cell,
                                                                                 const SysIndexPath&) {
    // All text-field sections share one reuse identifier, so a reused row may hold another section's field.
    if (contents && _textField && _textField->superview() == contents)
        return contents;
    auto holder = make<SysView>(DwRect{});
    // Without a field the row still gets an empty holder.
    if (_textField) {
        holder->addSubview(_textField);
        _textField->setFrame({5.0, 5.0, holder->bounds().size.width - 10.0, 36.0});
    }
    if (cell) {
        const DwEdgeInsets& b = _backgroundInsets;
        // Only the sides grow: a left background inset of 9 starts the contents at 19, while top
        // and bottom match the background.
        cell->setContentsInset({b.top, b.left + 10.0, b.bottom, b.right + 10.0});
        cell->setBackgroundInsets(b);
    }
    return holder;
}

} // namespace ludora
