/*
 * Lays out the header over the comparison rows by cutting its width into two check columns, two
 * separator strips and a rest for the title. Setting a theme makes the labels, and on a tablet the
 * separators, as subviews. Each layout pass then picks the labels' font, cuts the columns with
 * columnsForRect, lets the base class lay out the rest and places the labels over their columns.
 * Tablet and phone share the cutting but differ in column width, font and vertical placement.
 */
#include "ludora/screens/achievements/LDAchievementCompareSectionHeader.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {

namespace {

/// Cuts `width` off the right edge of `rect` and answers it.
DwRect cutRight(DwRect& rect, double width) {
    // The cut is taken before the width shrinks, so repeated calls walk leftwards from the right
    // edge.
    DwRect cut{rect.maxX() - width, rect.origin.y, width, rect.size.height};
    rect.size.width -= width;
    return cut;
}

/// The tablet's frame for a column's view: a point wider at each side, a point lower.
DwRect padFrame(const DwRect& r) {
    return {r.origin.x - 1, r.origin.y + 1, r.size.width + 2, r.size.height - 1};
}

void moveDown(const Ref<SysView>& view) {
    if (!view)
        return;
    DwRect frame = view->frame();
    frame.origin.y += 1.0;
    view->setFrame(frame);
}

} // namespace

void LDAchievementCompareSectionHeader::setTheme(Ref<LDUITheme> theme) {
    LDSectionHeader::setTheme(theme);
    if (!theme)
        return;
    // A theme set again replaces the earlier views, which would otherwise stay beneath the new
    // ones. A null theme has returned above and leaves them as they were.
    for (const Ref<SysView>& old : {Ref<SysView>(_cellSeparatorViewLeft), Ref<SysView>(_cellSeparatorViewRight),
                                    Ref<SysView>(_friendLabel), Ref<SysView>(_meLabel)})
        if (old)
            old->removeFromSuperview();
    _cellSeparatorViewLeft = _cellSeparatorViewRight = nullptr;
    if (SysScreen::isPad()) {
        _cellSeparatorViewLeft = make<SysImageView>(theme->image(LDThemeImage::achievementsCompareCellSeparator));
        _cellSeparatorViewRight = make<SysImageView>(theme->image(LDThemeImage::achievementsCompareCellSeparator));
        addSubview(_cellSeparatorViewLeft);
        addSubview(_cellSeparatorViewRight);
    }
    auto label = [&](const char* key) {
        auto made = make<SysLabel>(DwRect{});
        made->setBackgroundColor(SysColor::clearColor());
        made->setOpaque(false);
        made->setTextColor(theme->color(LDThemeColor::tableSectionHeaderColor));
        made->setShadowColor(theme->color(LDThemeColor::shadowColor));
        made->setShadowOffset({0, 1.0});
        made->setFont(this->theme() ? this->theme()->font(LDThemeFont::boldHeaderBodyFontOfSize, 15.0) : nullptr);
        made->setTextAlignment(SysTextAlignment::center);
        made->setText(LDLocalizedString(key));
        addSubview(made);
        return made;
    };
    _friendLabel = label("FRIEND");
    _meLabel = label("ME_TEXT_IN_COMPARE_ACHIEVEMENT_SCREEN");
    if (const Ref<SysLabel>& title = leftLabel())
        title->setTextAlignment(SysTextAlignment::left);
}

LDAchievementCompareSectionHeader::Columns LDAchievementCompareSectionHeader::columnsForRect(const DwRect& r) {
    // On a phone with a rect 320 wide at x 0, 2 points stay free at the right, the local player's
    // column covers 281 to 318, a strip 279 to 281, the friend's column 242 to 279 and the other
    // strip 240 to 242.
    double k = SysScreen::isPad() ? (r.size.width > 447.0 ? 78.0 : 48.0) : 37.0;
    DwRect q{r.origin.x, r.origin.y, r.size.width - 2.0, r.size.height};
    Columns columns;
    columns.me = cutRight(q, k);
    columns.rightStrip = cutRight(q, 2.0);
    columns.friendColumn = cutRight(q, k);
    columns.leftStrip = cutRight(q, 2.0);
    q.origin.x += 2.0;
    columns.rest = q;
    return columns;
}

void LDAchievementCompareSectionHeader::layoutSubviewsInRect(const DwRect& r) {
    bool pad = SysScreen::isPad();
    Ref<LDUITheme> theme = this->theme();
    Ref<SysFont> font;
    if (theme)
        font = pad ? theme->font(LDThemeFont::boldHeaderBodyFontOfSize, r.size.width > 447.0 ? 15.0 : 11.0)
                   : theme->font(LDThemeFont::boldInfoFont, 11.0);
    if (font && !pad)
        font = font->fontWithSize(11.0);
    for (const Ref<SysLabel>& label : {_friendLabel, _meLabel})
        if (label && font)
            label->setFont(font);

    Columns columns = columnsForRect(r);
    // The base class has to run first, because the steps below read or move the title's frame.
    LDSectionHeader::layoutSubviewsInRect(columns.rest);

    if (pad) {
        if (_cellSeparatorViewLeft)
            _cellSeparatorViewLeft->setFrame(padFrame(columns.leftStrip));
        if (_cellSeparatorViewRight)
            _cellSeparatorViewRight->setFrame(padFrame(columns.rightStrip));
        if (_friendLabel)
            _friendLabel->setFrame(padFrame(columns.friendColumn));
        if (_meLabel)
            _meLabel->setFrame(padFrame(columns.me));
        // The column labels got fresh frames just above, so their extra point does not add up over
        // repeated passes.
        if (!std::dynamic_pointer_cast<LDTableView>(superview()))
            for (const Ref<SysView>& view :
                 {Ref<SysView>(leftLabel()), Ref<SysView>(_friendLabel), Ref<SysView>(_meLabel),
                  Ref<SysView>(leftOrnamentView()), Ref<SysView>(rightOrnamentView())})
                moveDown(view);
        return;
    }
    double line = font ? font->lineHeight() : 0;
    // The label is one line tall and ends 5 points above the bottom: with a height of 42 and a
    // line of 14, top is 23 and the label's height 42 - 23 - 5 = 14.
    double top = r.size.height - 5.0 - line;
    auto place = [top](const Ref<SysLabel>& label, const DwRect& column) {
        if (label)
            label->setFrame(
                {column.origin.x, column.origin.y + top, column.size.width, column.size.height - top - 5.0});
    };
    place(_friendLabel, columns.friendColumn);
    place(_meLabel, columns.me);
    if (const Ref<SysLabel>& title = leftLabel()) {
        DwRect frame = title->frame();
        // With the inset of 9 that the comparison section sets, the title starts at 17.
        frame.origin.x = horizontalContentInset() + 8.0;
        title->setFrame(frame);
    }
}

} // namespace ludora
