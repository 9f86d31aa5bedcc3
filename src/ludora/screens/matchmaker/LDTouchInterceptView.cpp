/*
 * Sends a touch on or near the row's button to that button, and hides the confirm button when a
 * touch begins on this view. Hit testing comes first and picks the receiver. Both steps look up
 * the weakly held row each time and cope with its absence.
 */
#include "ludora/screens/matchmaker/LDTouchInterceptView.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"

namespace ludora {

Ref<SysView> LDTouchInterceptView::hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) {
    Ref<SysView> hit = SysView::hitTestWithEvent(point, event);
    if (!hit)
        return nullptr;
    Ref<LDFriendPickerCellContents> contents = cellContents();
    Ref<LDInviteButton> button = contents ? contents->inviteButton() : nullptr;
    Ref<SysView> buttonSuperview = button ? button->superview() : nullptr;
    if (!window() || !button || !buttonSuperview)
        return hit;
    double inset = button->mostlyInsideInset();
    // The negative inset enlarges the frame: 10 turns a button of 60 by 30 into a target of 80 by
    // 50.
    DwRect target = convertRectFromView(button->frame(), buttonSuperview).insetBy(-inset, -inset);
    return target.contains(point) ? Ref<SysView>(button) : hit;
}

void LDTouchInterceptView::touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    if (Ref<LDFriendPickerCellContents> contents = cellContents())
        contents->setConfirmButtonHidden(true);
}

} // namespace ludora
