#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/contacts/SysContactProperty.h"
#include "ludora/host/draw/DwGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDComposeRecipient;
class LDComposeRecipientView;
class SysContactPerson;

/// What the recipient field asks and tells its owner. Every operation is optional; the field needs
/// answers to the ones marked so before it can add or remove anything.
class LDComposeRecipientViewDelegate {
public:
    virtual ~LDComposeRecipientViewDelegate() = default;

    /// Needed: the user removed the recipient at `index`; the owner takes it out of the list
    /// (`removeAddressAtIndex`).
    virtual void composeRecipientViewRequestDeleteRecipientAtIndex(const Ref<LDComposeRecipientView>&,
                                                                   std::size_t /*index*/) {}
    /// Needed: the typed text is finished (comma, Return, leaving the field, selecting an atom).
    virtual void composeRecipientViewDidFinishEnteringRecipient(const Ref<LDComposeRecipientView>&) {}
    virtual void composeRecipientViewBeganEditing(const Ref<LDComposeRecipientView>&) {}
    virtual void composeRecipientViewEndedEditing(const Ref<LDComposeRecipientView>&) {}
    /// Needed: the content size changed.
    virtual void composeRecipientViewDidChangeSize(const Ref<LDComposeRecipientView>&, DwSize /*size*/) {}
    /// Needed: the trimmed typed text, 0.3 s after its last change.
    virtual void composeRecipientViewTextDidChange(const Ref<LDComposeRecipientView>&, const std::string& /*text*/) {}
    /// Asked as the text field resigns: whether a contact picker covers the field, which then stays
    /// expanded.
    virtual bool composeRecipientViewIsShowingPeoplePicker(const Ref<LDComposeRecipientView>&) { return false; }
    virtual void composeRecipientViewDidFinishPickingRecipient(const Ref<LDComposeRecipientView>&) {}
    /// Needed: the recipient for typed or stored address text; none adds nothing.
    virtual Ref<LDComposeRecipient> composeRecipientViewComposeRecipientForAddress(const Ref<LDComposeRecipientView>&,
                                                                                   const std::string& /*address*/) {
        return nullptr;
    }
    virtual Ref<LDComposeRecipient> composeRecipientViewComposeRecipientForRecordIdentifier(
        const Ref<LDComposeRecipientView>&, const Ref<SysContactPerson>& /*person*/, std::int32_t /*identifier*/) {
        return nullptr;
    }
    /// Unanswered (none) sends the field to the form without a property.
    virtual std::optional<Ref<LDComposeRecipient>> composeRecipientViewComposeRecipientForRecordPropertyIdentifier(
        const Ref<LDComposeRecipientView>&, const Ref<SysContactPerson>& /*person*/, SysContactProperty /*property*/,
        std::int32_t /*identifier*/) {
        return std::nullopt;
    }
    /// Return with no typed text.
    virtual void composeRecipientViewReturnPressed(const Ref<LDComposeRecipientView>&) {}
    virtual void composeRecipientViewWillBecomeFirstResponder(const Ref<LDComposeRecipientView>&) {}
    virtual void composeRecipientViewDidBecomeFirstResponder(const Ref<LDComposeRecipientView>&) {}
};

} // namespace ludora
