#pragma once

#include "ludora/controls/LDButton.h"
#include "ludora/host/ui/SysResponder.h"
#include "ludora/tables/LDTableSection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One row of themed buttons side by side, with an optional footer text below. Each button sends its own
/// action up the responder chain from the button; a button without an action is disabled.
class LDTableSectionButtonRow : public SysResponder, public LDTableSection {
public:
    /// What a button sends; the sender (the button, or the table for a touch beside it) is its object.
    using Action = SysAction<Ref<SysResponder>>;

    LDTableSectionButtonRow();
    ~LDTableSectionButtonRow() override;
    void didConstruct() override;

    /// One button with that title and action.
    static Ref<LDTableSectionButtonRow> sectionWithButtonTitleAction(std::string title, const Action* action);

    /// One title per button, left to right.
    const std::vector<std::string>& buttonTitles() const { return _buttonTitles; }
    void setButtonTitles(std::vector<std::string> titles) { _buttonTitles = std::move(titles); }
    /// One entry per title; none disables that button.
    const std::vector<const Action*>& buttonActions() const { return _buttonActions; }
    void setButtonActions(std::vector<const Action*> actions) { _buttonActions = std::move(actions); }
    LDButtonKind buttonType() const { return _buttonType; }
    void setButtonType(LDButtonKind type) { _buttonType = type; }
    /// The content insets of the row's cell.
    const DwEdgeInsets& buttonInsets() const { return _buttonInsets; }
    void setButtonInsets(const DwEdgeInsets& insets) { _buttonInsets = insets; }
    /// The buttons wired to this section.
    std::vector<Ref<LDButton>> buttons() const;
    /// Buttons as wide as their column; on the handset unless set.
    bool useFullColumnWidth() const { return _useFullColumnWidth; }
    void setUseFullColumnWidth(bool use) { _useFullColumnWidth = use; }
    double headerHeight() const { return _headerHeight; }
    void setHeaderHeight(double height) { _headerHeight = height; }
    /// Without a footer text.
    double footerHeight() const { return _footerHeight; }
    void setFooterHeight(double height) { _footerHeight = height; }
    double minButtonWidthForWideTable() const { return _minButtonWidthForWideTable; }
    void setMinButtonWidthForWideTable(double width) { _minButtonWidthForWideTable = width; }
    double minButtonWidthForNarrowTable() const { return _minButtonWidthForNarrowTable; }
    void setMinButtonWidthForNarrowTable(double width) { _minButtonWidthForNarrowTable = width; }
    /// Tables wider than this count as wide.
    double minButtonWidthThreshold() const { return _minButtonWidthThreshold; }
    void setMinButtonWidthThreshold(double width) { _minButtonWidthThreshold = width; }
    const std::optional<std::string>& footerText() const { return _footerText; }
    void setFooterText(std::optional<std::string> text) { _footerText = std::move(text); }

    /// The width of one button's column.
    double contentViewWidthForTableView(const Ref<LDTableView>& table) const;
    double minButtonWidthForTable(const Ref<LDTableView>& table) const;
    /// Narrows the button to at most `width` and centres it in that width.
    static void centerButtonTableWidth(const Ref<SysView>& button, double width);
    /// Sends the button's action from the button.
    void buttonWasTouched(const Ref<LDButton>& button);

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 1; }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override;
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return _headerHeight; }
    double sectionFooterHeightInTableView(const Ref<LDTableView>& table) override;
    Ref<SysView> sectionFooterViewInTableView(const Ref<LDTableView>& table) override;
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                const SysIndexPath& path) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;

private:
    struct Wired {
        Ref<LDButton> button;
        const Action* action;
    };
    const Action* actionAt(std::size_t column) const;
    void layOutColumns(const std::vector<Ref<SysView>>& columns, double columnWidth, double height,
                       const Ref<LDTableView>& table);
    void layOutSingle(const Ref<LDTableViewCell>& cell, double columnWidth, double height,
                      const Ref<LDTableView>& table);

    std::vector<std::string> _buttonTitles;
    std::vector<const Action*> _buttonActions;
    LDButtonKind _buttonType = LDButtonKind::largeRibbon;
    DwEdgeInsets _buttonInsets;
    std::vector<Wired> _wired;
    bool _useFullColumnWidth;
    double _headerHeight = 15.0;
    double _footerHeight = 5.0;
    double _minButtonWidthForWideTable = 0;
    double _minButtonWidthForNarrowTable = 0;
    double _minButtonWidthThreshold = 0;
    std::optional<std::string> _footerText;
};

} // namespace ludora
