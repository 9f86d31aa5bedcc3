/*
 * Derives the row's identifier, height and contents from one contents-class record and turns a
 * touch into an action. The identifier and the height ignore the status text, while the contents
 * and the selection style follow it, so the row has to be prepared and drawn again after the text
 * changes. Without a contents class the row has height 0, even with a status text.
 */
#include "ludora/tables/LDTableSectionHeaderBackgroundButton.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

// The class name keeps rows with different contents in separate reuse pools. The status label
// shares its pool with the contents, which is why the contents are checked by type before they are
// reused.
std::string LDTableSectionHeaderBackgroundButton::tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) {
    return SysFormat("LDHeaderBG-%@", _contentViewClass ? _contentViewClass->name : std::string());
}

double LDTableSectionHeaderBackgroundButton::tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&,
                                                                              const SysIndexPath&) {
    // A contents class without a default height also gives 0.
    return _contentViewClass ? _contentViewClass->defaultRowHeight.value_or(0) : 0;
}

// Builds a new header on each call, and none while the section is hidden.
Ref<SysView> LDTableSectionHeaderBackgroundButton::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    if (isHidden())
        return nullptr;
    auto header = make<LDSectionHeader>();
    header->setTheme(LDUITheme::sharedTheme());
    header->setPrimaryText(sectionHeaderTitleInTableView(table));
    return header;
}

void LDTableSectionHeaderBackgroundButton::tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                                  const Ref<LDTableViewCell>& cell,
                                                                                  const SysIndexPath&) {
    if (!cell)
        return;
    // The image is requested for the table's full width, or for width 0 without a table.
    Ref<SysImage> glow =
        LDUITheme::sharedTheme()->headerBackgroundWithGlowForWidth(table ? table->frame().size.width : 0);
    cell->setSelectionStyle(allowsSelection() ? SysTableViewCellSelectionStyle::blue
                                              : SysTableViewCellSelectionStyle::none);
    // A background view of another kind is left as it is.
    if (auto background = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView())) {
        background->setFillImage(glow);
        background->setIgnoreFillPhaseYOffset(true);
    }
    // The selected state gets the same image as the normal one.
    if (auto selected = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->selectedBackgroundView()))
        selected->setFillImage(glow);
}

Ref<SysView> LDTableSectionHeaderBackgroundButton::tableViewPrepareContentsForCellAtIndexPath(
    const Ref<LDTableView>&, const Ref<SysView>& contents, const Ref<LDTableViewCell>&, const SysIndexPath&) {
    if (_statusText) {
        // The cast fails both for null and for contents left from before the status text was set;
        // either way a new label is made.
        auto label = std::dynamic_pointer_cast<SysLabel>(contents);
        if (!label)
            label = make<SysLabel>(DwRect{});
        Ref<LDUITheme> theme = LDUITheme::sharedTheme();
        label->setOpaque(false);
        label->setBackgroundColor(SysColor::clearColor());
        label->setFont(theme->font(LDThemeFont::boldTitleFont));
        label->setLineBreakMode(TyLineBreakMode::truncateTail);
        label->setNumberOfLines(1);
        label->setTextAlignment(SysTextAlignment::center);
        label->setTextColor(theme->color(LDThemeColor::labelColor));
        label->setShadowColor(theme->color(LDThemeColor::shadowColor));
        label->setShadowOffset({0, 1.0});
        label->setText(_statusText);
        return label;
    }
    if (!_contentViewClass)
        return contents;
    // The reverse case: a status label left in a reused row fails this test and is replaced by new
    // contents.
    if (contents && _contentViewClass->isKind(contents))
        return contents;
    return _contentViewClass->make();
}

void LDTableSectionHeaderBackgroundButton::tableViewDidSelectIndexPath(const Ref<LDTableView>& table,
                                                                       const SysIndexPath&) {
    // The status text is tested here again, so a subclass that overrides allowsSelection still
    // sends nothing while one shows.
    if (!_statusText && _action)
        _ldSendActionViaResponderWithObject<SysResponder>(*_action, table, nullptr);
}

} // namespace ludora
