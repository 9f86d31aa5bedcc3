#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

/// Cell contents holding one label, which counts how often it was reset for reuse.
class TablesTestContents : public SysView, public LDTableViewCellContents {
public:
    TablesTestContents()
        : label(make<SysLabel>(DwRect{0, 0, 10, 10})) {}
    void didConstruct() override { addSubview(label); }
    void prepareForReuse() override { ++reuses; }
    void refreshExpensiveContent() override { ++refreshes; }
    Ref<LDUITheme> theme() const override { return _theme; }
    void setTheme(Ref<LDUITheme> theme) override { _theme = std::move(theme); }

    Ref<SysLabel> label;
    int reuses = 0;
    int refreshes = 0;

private:
    Ref<LDUITheme> _theme;
};

} // namespace ludora
