#pragma once

#include "ludora/tables/LDNavigationController.h"

namespace ludora {

/// A screen that draws its own split navigation bar on the tablet adopts it.
class LDSplitNavigationBarOwner {
public:
    virtual ~LDSplitNavigationBarOwner() = default;
    virtual Ref<SysView> splitNavigationBar() = 0;
};

/// A navigation controller whose bar may be hidden while a tablet screen draws its own split bar.
class LDSplittableNavigationController : public LDNavigationController {
public:
    using LDNavigationController::LDNavigationController;

    /// Only on the tablet, and only when the top screen draws a split bar.
    bool canSplitNavigationBar() const;
    /// Hiding happens only when the bar can be split; showing always does.
    void setNavigationBarHiddenForSplittingAnimated(bool hidden, bool animated);
};

} // namespace ludora
