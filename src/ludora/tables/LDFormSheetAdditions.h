#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

namespace ludora {

class SysNavigationController;

// What the library's public screens do to the navigation controller they are shown in: on the tablet a
// drawn frame around the form sheet, on the handset the opaque black status bar while they show. What
// they remember is kept beside the controller for as long as it lives. Main thread only; a call on none
// does nothing.

/// Whether the frame has been added.
bool _ldHasFormSheetImages(const Ref<SysNavigationController>& controller);
/// Where the content lies inside the frame; zero insets before the frame was added.
DwEdgeInsets _ldFormSheetContentInsets(const Ref<SysNavigationController>& controller);
/// Adds the frame below the navigation bar, once, and answers the insets it leaves. Screens shorten their
/// view by the bottom inset.
DwEdgeInsets _ldAddFormSheetFrameImages(const Ref<SysNavigationController>& controller);

/// Handset only: remembers the game's status-bar style and switches to the opaque black one.
void _ldSaveStatusBarStyle(const Ref<SysNavigationController>& controller, bool animated);
/// Handset only: puts back the style saved last, if any (it stays saved).
void _ldRestoreStatusBarStyle(const Ref<SysNavigationController>& controller, bool animated);

} // namespace ludora
