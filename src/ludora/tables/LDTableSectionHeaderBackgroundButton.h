#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysResponder.h"
#include "ludora/tables/LDTableSection.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

class SysView;

/// One row on the theme's glowing header background showing contents of a given kind, or a status text
/// in their place; touching the row sends an action unless a status text shows.
class LDTableSectionHeaderBackgroundButton : public SysObject, public LDTableSection {
public:
    using Action = SysAction<Ref<SysResponder>>;

    /// The kind of the row's contents: a view class adopting `LDTableViewCellContents`.
    struct ContentsClass {
        std::string name;
        std::function<Ref<SysView>()> make;
        std::function<bool(const Ref<SysView>&)> isKind;
        std::optional<double> defaultRowHeight;

        template <class Contents> static ContentsClass of(std::string name) {
            return {std::move(name), [] { return ludora::make<Contents>(); },
                    [](const Ref<SysView>& view) { return bool(std::dynamic_pointer_cast<Contents>(view)); },
                    LDDefaultRowHeightOf<Contents>()};
        }
    };

    const std::optional<ContentsClass>& contentViewClass() const { return _contentViewClass; }
    void setContentViewClass(std::optional<ContentsClass> contentsClass) {
        _contentViewClass = std::move(contentsClass);
    }
    const Action* action() const { return _action; }
    void setAction(const Action* action) { _action = action; }
    /// Shown in place of the contents; the row then takes no touches.
    const std::optional<std::string>& statusText() const { return _statusText; }
    void setStatusText(std::optional<std::string> text) { _statusText = std::move(text); }

    /// A subclass may hide the whole section.
    virtual bool isHidden() const { return false; }
    /// Whether the row can be touched; a subclass may refuse it always.
    virtual bool allowsSelection() const { return !_statusText; }

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return isHidden() ? 0 : 1; }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return 1; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return isHidden() ? 0 : 42.0; }
    /// A section header with the section's title; a subclass that keeps it answers the title.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                const SysIndexPath& path) override;
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;

private:
    std::optional<ContentsClass> _contentViewClass;
    const Action* _action = nullptr;
    std::optional<std::string> _statusText;
};

} // namespace ludora
