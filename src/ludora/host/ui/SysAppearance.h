#pragma once

#include "ludora/host/ui/SysControlState.h"
#include "ludora/host/ui/SysTextAttributes.h"

#include <string_view>
#include <vector>

namespace ludora {

class SysImage;
class SysView;

/// Names a kind of navigation container whose contents take looks of their own: a navigation
/// controller subclass answers one from `SysNavigationController::appearanceContainer`. Only its
/// address matters; the name is for logs.
class SysAppearanceContainer {
public:
    explicit constexpr SysAppearanceContainer(std::string_view name)
        : _name(name) {}
    SysAppearanceContainer(const SysAppearanceContainer&) = delete;
    SysAppearanceContainer& operator=(const SysAppearanceContainer&) = delete;
    constexpr std::string_view name() const { return _name; }

private:
    std::string_view _name;
};

/// The class-wide looks of tab bars, navigation bars, their buttons and segmented controls: what
/// such a view draws where nothing of its own is set. A look holds everywhere, or only inside one
/// kind of container. Views read the looks each time they lay out and draw, those of the innermost
/// container that holds them first and the looks for everywhere last, so set them before the
/// screens show. Any thread may set and read.
class SysAppearance {
public:
    /// Where a look holds: inside containers of one kind, or everywhere (null).
    using Scope = const SysAppearanceContainer*;
    /// The containers that hold a view, innermost first.
    using Scopes = std::vector<Scope>;

    /// The containers that hold `view` where it stands now.
    static Scopes scopesOfView(const SysView& view);
    /// Forgets every look.
    static void reset();

    // Tab bars and their items, everywhere.
    static void setTabBarBackgroundImage(Ref<SysImage> image);
    static Ref<SysImage> tabBarBackgroundImage();
    static void setTabBarSelectionIndicatorImage(Ref<SysImage> image);
    static Ref<SysImage> tabBarSelectionIndicatorImage();
    static void setTabBarItemTitleTextAttributesForState(const SysTextAttributes& attributes, unsigned state);
    static SysTextAttributes tabBarItemTitleTextAttributesForState(unsigned state);

    // Navigation bars. An image for the landscape bar falls back to the default bar's.
    static void setNavigationBarTitleTextAttributes(Scope scope, const SysTextAttributes& attributes);
    static SysTextAttributes navigationBarTitleTextAttributes(const Scopes& scopes);
    static void setNavigationBarBackgroundImageForBarMetrics(Scope scope, Ref<SysImage> image, SysBarMetrics metrics);
    static Ref<SysImage> navigationBarBackgroundImageForBarMetrics(const Scopes& scopes, SysBarMetrics metrics);

    // The buttons of bar button items, and the back button.
    static void setBarButtonItemBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image, unsigned state,
                                                                  SysBarMetrics metrics);
    static Ref<SysImage> barButtonItemBackgroundImageForStateBarMetrics(const Scopes& scopes, unsigned state,
                                                                        SysBarMetrics metrics);
    static void setBarButtonItemBackButtonBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image,
                                                                            unsigned state, SysBarMetrics metrics);
    static Ref<SysImage> barButtonItemBackButtonBackgroundImageForStateBarMetrics(const Scopes& scopes, unsigned state,
                                                                                  SysBarMetrics metrics);

    // Segmented controls; a small control takes the landscape bar's art.
    static void setSegmentedControlTitleTextAttributesForState(Scope scope, const SysTextAttributes& attributes,
                                                               unsigned state);
    static SysTextAttributes segmentedControlTitleTextAttributesForState(const Scopes& scopes, unsigned state);
    static void setSegmentedControlBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image, unsigned state,
                                                                     SysBarMetrics metrics);
    static Ref<SysImage> segmentedControlBackgroundImageForStateBarMetrics(const Scopes& scopes, unsigned state,
                                                                           SysBarMetrics metrics);
    /// The divider between a segment in `leftState` and one in `rightState`.
    static void setSegmentedControlDividerImage(Scope scope, Ref<SysImage> image, unsigned leftState,
                                                unsigned rightState, SysBarMetrics metrics);
    static Ref<SysImage> segmentedControlDividerImage(const Scopes& scopes, unsigned leftState, unsigned rightState,
                                                      SysBarMetrics metrics);
};

} // namespace ludora
