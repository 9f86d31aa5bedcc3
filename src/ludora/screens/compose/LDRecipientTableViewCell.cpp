/*
 * A table row that leaves its drawing to one full-size subview and itself keeps the recipient and
 * the highlight state. The subview reads both back through a weak reference to the cell at draw
 * time, so a change made here shows only once the subview is told to redraw.
 */
#include "ludora/screens/compose/LDRecipientTableViewCell.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/screens/compose/LDRecipientTableViewCellView.h"

namespace ludora {

LDRecipientTableViewCell::LDRecipientTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier)
    : SysTableViewCell(style, std::move(reuseIdentifier)) {}

LDRecipientTableViewCell::~LDRecipientTableViewCell() = default;

void LDRecipientTableViewCell::didConstruct() {
    SysTableViewCell::didConstruct();
    // The cell owns the view and the view refers back weakly, so the two don't keep each other
    // alive.
    _recipientView = make<LDRecipientTableViewCellView>(bounds(), self<LDRecipientTableViewCell>());
    _recipientView->setBackgroundColor(listBackgroundColor());
    _recipientView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    addSubview(_recipientView);
}

const std::string& LDRecipientTableViewCell::identifier() {
    // Allocated once and never freed, so the returned reference stays valid even during static
    // destruction at exit.
    static const std::string* name = new std::string("LDRecipientTableViewCellIdentifier");
    return *name;
}

Ref<LDRecipientTableViewCell> LDRecipientTableViewCell::cellForRecipient(Ref<LDComposeRecipient> recipient) {
    auto cell = make<LDRecipientTableViewCell>(SysTableViewCellStyle::defaultStyle, identifier());
    cell->_recipient = std::move(recipient);
    return cell;
}

void LDRecipientTableViewCell::setRecipient(Ref<LDComposeRecipient> recipient) {
    if (recipient == _recipient)
        return;
    _recipient = std::move(recipient);
    _recipientView->setNeedsDisplay();
}

void LDRecipientTableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    SysTableViewCell::setHighlightedAnimated(highlighted, animated);
    // The row's white text stands on the cell's selection fill, which the row's own ground would hide.
    _recipientView->setBackgroundColor(highlighted ? SysColor::clearColor() : listBackgroundColor());
    // The text colour depends on the highlight too, so a new background alone would leave the old
    // text colour drawn.
    _recipientView->setNeedsDisplay();
}

Ref<SysColor> LDRecipientTableViewCell::listBackgroundColor() {
    if (SysScreen::isPad())
        return SysColor::whiteColor();
    return SysColor::colorWithRGBA(236 / 255.0, 236 / 255.0, 236 / 255.0, 1);
}

} // namespace ludora
