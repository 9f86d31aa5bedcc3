#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>

namespace ludora {

class LDTableViewButtonCell;
class LDUITheme;
class SysTableView;
class SysViewController;

/// A button row of `table` showing `title`: one of the table's reusable "ButtonCell" rows, or a new one,
/// drawn with `theme` (the shared theme when none). For a table screen's controller.
Ref<LDTableViewButtonCell> _ldTableViewButtonCellWithTitleTheme(const Ref<SysViewController>& controller,
                                                                const Ref<SysTableView>& table,
                                                                const std::string& title, Ref<LDUITheme> theme);

} // namespace ludora
