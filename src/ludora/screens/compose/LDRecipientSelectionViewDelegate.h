#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/contacts/SysContactProperty.h"
#include "ludora/host/draw/DwGeometry.h"

#include <cstdint>
#include <string>

namespace ludora {

class LDComposeRecipient;
class LDRecipientSelectionView;
class SysContactPerson;

/// What the To-field area asks and tells its owner, the compose screen.
class LDRecipientSelectionViewDelegate {
public:
    virtual ~LDRecipientSelectionViewDelegate() = default;

    virtual void recipientSelectionViewRecipientListChanged(const Ref<LDRecipientSelectionView>&) {}
    virtual void recipientSelectionViewTextChanged(const Ref<LDRecipientSelectionView>&) {}
    /// Whether finished typed text may become a recipient.
    virtual bool recipientSelectionViewIsValidAddress(const Ref<LDRecipientSelectionView>&,
                                                      const std::string& /*address*/) {
        return true;
    }
    virtual void recipientSelectionViewReturnPressed(const Ref<LDRecipientSelectionView>&) {}
    virtual Ref<LDComposeRecipient> recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>&,
                                                                              const std::string& /*address*/) {
        return nullptr;
    }
    virtual Ref<LDComposeRecipient> recipientSelectionViewRecipientForRecordPropertyIdentifier(
        const Ref<LDRecipientSelectionView>&, const Ref<SysContactPerson>& /*person*/, SysContactProperty /*property*/,
        std::int32_t /*identifier*/) {
        return nullptr;
    }
    /// The field's content size changed.
    virtual void recipientSelectionViewDidChangeSize(const Ref<LDRecipientSelectionView>&, DwSize /*size*/) {}
    /// The size the area wants; the owner sizes the area from it.
    virtual void recipientSelectionViewContentSizeChanged(const Ref<LDRecipientSelectionView>&, DwSize /*size*/) {}
    /// The add-contact button was touched: the owner shows a contact picker for `pickerDelegate`.
    virtual void
    recipientSelectionViewShowPeoplePickerWithDelegate(const Ref<LDRecipientSelectionView>&,
                                                       const Ref<LDRecipientSelectionView>& /*pickerDelegate*/) {}
    virtual void recipientSelectionViewFinishedWithPeoplePicker(const Ref<LDRecipientSelectionView>&) {}
};

} // namespace ludora
