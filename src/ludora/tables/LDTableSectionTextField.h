#pragma once

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

class SysTextField;

/// One row holding a given text field.
class LDTableSectionTextField : public SysObject, public LDTableSection {
public:
    const Ref<SysTextField>& textField() const { return _textField; }
    void setTextField(Ref<SysTextField> field) { _textField = std::move(field); }
    /// The cell's background insets; the contents are inset 10 points further at the sides.
    const DwEdgeInsets& backgroundInsets() const { return _backgroundInsets; }
    void setBackgroundInsets(const DwEdgeInsets& insets) { _backgroundInsets = insets; }
    double headerHeight() const { return _headerHeight; }
    void setHeaderHeight(double height) { _headerHeight = height; }

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 1; }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return 1; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "LDTableTextField"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 46.0; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return _headerHeight; }
    /// Contents that hold this section's field stay as they are; anything else (another text-field
    /// section's row, reused here) gets a new view around this field.
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;

private:
    Ref<SysTextField> _textField;
    DwEdgeInsets _backgroundInsets;
    double _headerHeight = 5.0;
};

} // namespace ludora
