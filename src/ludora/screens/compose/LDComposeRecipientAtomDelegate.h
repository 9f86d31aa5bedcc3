#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class LDComposeRecipientAtom;

/// What a recipient atom asks of its field: to be selected when touched, and to hand the selection
/// to its neighbour on an arrow key.
class LDComposeRecipientAtomDelegate {
public:
    virtual ~LDComposeRecipientAtomDelegate() = default;

    virtual void selectComposeRecipientAtom(const Ref<LDComposeRecipientAtom>& atom) = 0;
    virtual void composeRecipientAtomSelectPrevious(const Ref<LDComposeRecipientAtom>& atom) = 0;
    virtual void composeRecipientAtomSelectNext(const Ref<LDComposeRecipientAtom>& atom) = 0;
};

} // namespace ludora
