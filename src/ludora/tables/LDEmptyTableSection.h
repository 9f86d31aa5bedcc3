#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

/// A section without rows, header or footer, standing in for a section that a search has hidden so that
/// the other sections keep their indexes.
class LDEmptyTableSection : public SysObject, public LDTableSection {
public:
    /// The one shared instance; any thread.
    static const Ref<LDEmptyTableSection>& sharedEmptySection();

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 0; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 0; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return {}; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>&,
                                                            const Ref<LDTableViewCell>&, const SysIndexPath&) override {
        return nullptr;
    }
    double sectionFooterHeightInTableView(const Ref<LDTableView>&) override { return 0; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 0; }
};

} // namespace ludora
