#pragma once

#include "ludora/host/ui/SysAppearance.h"

namespace ludora {

/// The container kind of the library's navigation controllers: the class-wide looks that
/// `LDUITheme::applyStartupTheme` and `applyTheme` set for navigation bars, bar buttons and
/// segmented controls hold inside the navigation controllers that answer it from
/// `SysNavigationController::appearanceContainer`.
inline const SysAppearanceContainer LDNavigationControllerAppearance{"LDNavigationController"};

} // namespace ludora
