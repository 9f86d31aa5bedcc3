#pragma once

#include "ludora/host/ui/SysTableViewCell.h"

namespace ludora {

class LDComposeRecipient;
class LDRecipientTableViewCellView;

/// A row of the contact suggestions under the To field.
class LDRecipientTableViewCell : public SysTableViewCell {
public:
    LDRecipientTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier);
    ~LDRecipientTableViewCell() override;
    void didConstruct() override;

    static const std::string& identifier();
    static Ref<LDRecipientTableViewCell> cellForRecipient(Ref<LDComposeRecipient> recipient);
    static double height() { return 44; }

    const Ref<LDComposeRecipient>& recipient() const { return _recipient; }
    /// Draws the row again for a different recipient.
    void setRecipient(Ref<LDComposeRecipient> recipient);
    const Ref<LDRecipientTableViewCellView>& recipientView() const { return _recipientView; }

    void setHighlightedAnimated(bool highlighted, bool animated) override;

    /// The ground of the suggestions: white on a tablet, a light grey on a handset.
    static Ref<SysColor> listBackgroundColor();

private:
    Ref<LDRecipientTableViewCellView> _recipientView;
    Ref<LDComposeRecipient> _recipient;
};

} // namespace ludora
