#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>

namespace ludora {

class LDUITheme;
class SysButton;
class SysLabel;
class SysTextField;
class SysView;

/// A plain button in the theme's look: white bold 16-point title on the theme's unselected button
/// picture. The shared theme when none is given.
Ref<SysButton> buttonWithTitleTheme(const std::optional<std::string>& title, Ref<LDUITheme> theme);

/// A section header: the text in the theme's header face at 18 points with its shadow, at (16, 15), in a
/// container of no width that reaches 6 points below the text. The theme is used as given: without one
/// the label keeps the host's font and colours.
Ref<SysView> sectionHeaderLabelWithTextTheme(const std::optional<std::string>& text, const Ref<LDUITheme>& theme);

/// Whether the field has the focus, also when it has handed the focus to a view inside it (a view whose
/// superview's superview is the field).
bool isReallyFirstResponder(const Ref<SysTextField>& field);

} // namespace ludora
