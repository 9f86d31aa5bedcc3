#pragma once

#include "ludora/host/ui/SysImageView.h"

namespace ludora {

/// The shadow below a navigation bar or above a tab bar: a picture of the theme's.
class LDShadowView : public SysImageView {
public:
    using SysImageView::SysImageView;
};

} // namespace ludora
