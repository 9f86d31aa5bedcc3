#pragma once

#include "ludora/host/draw/DwGeometry.h"

namespace ludora {

/// The kinds of device whose art and layout differ.
enum class SysUserInterfaceIdiom { phone = 0, pad = 1 };

/// How the status bar stands, and so the interface.
enum class SysInterfaceOrientation { portrait = 1, portraitUpsideDown = 2, landscapeLeft = 3, landscapeRight = 4 };

/// The device's main screen and kind. They start from the device's facts (device.json) when first
/// read; a game or a test may set them, before the theme is first made, to draw for another device.
/// Readable and settable from any thread.
class SysScreen {
public:
    /// Pixels per point: 1 or 2 (a rendered file knows no other scale).
    static double mainScreenScale();
    static void setMainScreenScale(double scale);
    /// The screen in points, portrait.
    static DwRect mainScreenBounds();
    static void setMainScreenBounds(DwSize size);

    static SysUserInterfaceIdiom userInterfaceIdiom();
    static void setUserInterfaceIdiom(SysUserInterfaceIdiom idiom);
    static bool isPad() { return userInterfaceIdiom() == SysUserInterfaceIdiom::pad; }

    static SysInterfaceOrientation statusBarOrientation();
    static void setStatusBarOrientation(SysInterfaceOrientation orientation);
    static bool isLandscape() {
        auto o = statusBarOrientation();
        return o == SysInterfaceOrientation::landscapeLeft || o == SysInterfaceOrientation::landscapeRight;
    }

    /// How far the status bar reaches into the interface when it stands in `orientation`: 20 points
    /// in every orientation unless the game, which draws the bar, says otherwise (0 for none).
    static double statusBarHeightForOrientation(SysInterfaceOrientation orientation);
    static void setStatusBarHeight(double height);
    /// The part of the main screen the application has below the status bar, in the screen's own
    /// portrait points, where the turned window's top edge lies: along the left edge for
    /// landscapeLeft, the right one for landscapeRight, the bottom for upside down.
    static DwRect applicationFrame();
};

} // namespace ludora
