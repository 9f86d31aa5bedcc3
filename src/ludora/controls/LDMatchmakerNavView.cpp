/*
 * Builds a title label and an optional players label, and places them by one of three layouts.
 * `layout` sizes the view for the device and then runs `layoutSubviews`, which sets the fonts and
 * picks the arrangement from two facts: whether a players label exists and whether `_inMiniBar` is
 * set.
 */
#include "ludora/controls/LDMatchmakerNavView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysLabel.h"

#include <cmath>

namespace ludora {

namespace {

constexpr double titleHeight = 20.0;
constexpr double groupGap = 10.0;
constexpr DwSize miniBarSize{320.0, 32.0};
constexpr DwSize barSize{190.0, 44.0};

Ref<SysLabel> whiteLabel(const DwRect& frame) {
    auto label = make<SysLabel>(frame);
    label->setTextAlignment(SysTextAlignment::center);
    label->setTextColor(SysColor::whiteColor());
    label->setBackgroundColor(SysColor::clearColor());
    label->setOpaque(false);
    return label;
}

} // namespace

LDMatchmakerNavView::LDMatchmakerNavView(const DwRect& frame)
    : SysView(frame)
    , _titleLabel(whiteLabel(frame)) {}

void LDMatchmakerNavView::didConstruct() {
    SysView::didConstruct();
    addSubview(_titleLabel);
}

void LDMatchmakerNavView::setPlayerRangeText(std::optional<std::string> text) {
    if (!text) {
        if (_playersLabel)
            _playersLabel->removeFromSuperview();
        _playersLabel = nullptr;
        return;
    }
    if (!_playersLabel) {
        _playersLabel = whiteLabel({});
        addSubview(_playersLabel);
    }
    _playersLabel->setText(std::move(text));
}

void LDMatchmakerNavView::layout() {
    bool handset = SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::phone;
    // The low size needs both a phone and landscape; a tablet held sideways still gets the
    // 44-point one. `_inMiniBar` has no say here: it governs only fonts and arrangement.
    DwSize size = SysScreen::isLandscape() && handset ? miniBarSize : barSize;
    setFrame({0, 0, size.width, size.height});
    layoutSubviews();
}

void LDMatchmakerNavView::updateForMiniBarState(bool inMiniBar) {
    // Stored before the layout, which reads it.
    _inMiniBar = inMiniBar;
    layout();
}

void LDMatchmakerNavView::layoutSubviews() {
    // `setTitleLabel` can leave no title, and then the players label is not placed either.
    if (!_titleLabel)
        return;
    // Fonts come before any measuring, because the line height below and the text widths in
    // `layoutOneLine` depend on them.
    _titleLabel->setFont(SysFont::boldSystemFontOfSize(_inMiniBar ? 18.0 : 17.0));
    if (_playersLabel)
        _playersLabel->setFont(SysFont::systemFontOfSize(_inMiniBar ? 17.0 : 12.0));
    double lineHeight = _playersLabel ? _playersLabel->font()->lineHeight() : 0;
    DwRect f = frame();
    if (!_playersLabel)
        layoutTitleAlone(f.width(), f.height());
    else if (!_inMiniBar)
        layoutTwoLines(f.width(), lineHeight);
    else
        layoutOneLine(f.width(), f.height(), lineHeight);
}

void LDMatchmakerNavView::layoutTitleAlone(double width, double height) {
    _titleLabel->setAutoresizingMask(_inMiniBar ? SysViewAutoresizingNone : SysViewAutoresizingFlexibleWidth);
    _titleLabel->setFrame({0, std::round((height - titleHeight) * 0.5), width, titleHeight});
}

void LDMatchmakerNavView::layoutTwoLines(double width, double lineHeight) {
    for (const Ref<SysLabel>& label : {_titleLabel, _playersLabel}) {
        label->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
        label->setTextAlignment(SysTextAlignment::center);
    }
    _titleLabel->setFrame({0, 4.0, width, titleHeight});
    // The title covers 4 to 24, so this line starts right under it.
    _playersLabel->setFrame({0, 24.0, width, lineHeight});
}

void LDMatchmakerNavView::layoutOneLine(double width, double height, double lineHeight) {
    _titleLabel->setTextAlignment(SysTextAlignment::right);
    _playersLabel->setTextAlignment(SysTextAlignment::left);
    _titleLabel->setAutoresizingMask(SysViewAutoresizingNone);
    _playersLabel->setAutoresizingMask(SysViewAutoresizingNone);
    double titleWidth = _titleLabel->sizeThatFits({DwUnlimitedWidth, DwUnlimitedHeight}).width;
    double playersWidth = _playersLabel->sizeThatFits({DwUnlimitedWidth, DwUnlimitedHeight}).width;
    // Centres both labels and the gap as one group. In a width of 320, a title of 100 and a
    // players text of 80 give 160 - 95 = 65: the title spans 65 to 165, the players text 175 to
    // 255, and 65 points stay free on either side.
    double x = std::round(width * 0.5 - (titleWidth + playersWidth + groupGap) * 0.5);
    _titleLabel->setFrame({x, std::floor((height - titleHeight) * 0.5), titleWidth, titleHeight});
    _playersLabel->setFrame(
        {x + titleWidth + groupGap, std::floor((height - lineHeight) * 0.5), playersWidth, lineHeight});
}

} // namespace ludora
