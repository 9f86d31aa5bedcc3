#pragma once

#include "ludora/host/ui/SysImageView.h"

namespace ludora {

/// The rounded picture behind an atom.
class LDAtomBackgroundView : public SysImageView {
public:
    using SysImageView::SysImageView;

    bool showsDisclosure() const { return _disclosure; }
    void setShowsDisclosure(bool shows);

private:
    bool _disclosure = false;
};

} // namespace ludora
