#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

class LDGameRecord;

/// One player's header row of the comparison, on the glowing header ground: the record's player, its
/// achievement count and its points, as the record stands when the row is prepared.
class LDAchievementCompareHeaderDataSourceSection : public SysObject, public LDTableSection {
public:
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 1; }
    /// One player's row across the table, also where the table would put rows side by side.
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return 1; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 61.0; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override {
        return "AchievementCompareHeaderDataSourceSectionCell";
    }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 15.0; }

    const Ref<LDGameRecord>& gameRecord() const { return _gameRecord; }
    void setGameRecord(Ref<LDGameRecord> record) { _gameRecord = std::move(record); }

private:
    Ref<LDGameRecord> _gameRecord;
};

} // namespace ludora
