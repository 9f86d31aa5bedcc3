#include "ludora/screens/compose/LDAtomView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/compose/LDAtomBackgroundView.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr double labelFontSize = 15;
constexpr double minimumWidth = 25;
constexpr double labelInsetY = 4;
constexpr double handsetDisclosureWidth = 10;

} // namespace

LDAtomView::LDAtomView(const DwRect& frame, Ref<LDUITheme> theme)
    : SysDefaultKeyboardInput(frame)
    , _theme(std::move(theme)) {}

void LDAtomView::didConstruct() {
    SysDefaultKeyboardInput::didConstruct();
    _background = make<LDAtomBackgroundView>(bounds());
    _background->setOpaque(false);
    _background->setBackgroundColor(nullptr);
    _background->setUserInteractionEnabled(false);
    updateBackgroundViewImage();
    addSubview(_background);

    _label = make<SysLabel>(DwRect{});
    _label->setFont(SysFont::systemFontOfSize(labelFontSize));
    _label->setOpaque(false);
    _label->setTextAlignment(SysTextAlignment::center);
    if (_theme)
        _label->setTextColor(_theme->color(LDThemeColor::buttonTitleColor));
    _label->setBackgroundColor(nullptr);
    _label->setUserInteractionEnabled(false);
    addSubview(_label);
    setOpaque(false);
}

LDAtomView::~LDAtomView() = default;

Ref<SysImage> LDAtomView::backgroundImage() {
    if (!_background->image())
        updateBackgroundViewImage();
    return _background->image();
}

std::optional<std::string> LDAtomView::title() const {
    return _label->text();
}

void LDAtomView::setTitle(std::optional<std::string> title) {
    _label->setText(std::move(title));
    _label->sizeToFit();
}

void LDAtomView::setShowsDisclosure(bool shows) {
    _disclosure = shows;
    _background->setShowsDisclosure(shows);
    setNeedsLayout();
}

void LDAtomView::updateBackgroundViewImage() {
    _background->setImage(_theme ? _theme->image(LDThemeImagePair::atomBackgroundImageSelected, _selected) : nullptr);
}

void LDAtomView::updateTextColor() {
    if (_selected)
        _label->setTextColor(SysColor::whiteColor());
    else
        _label->setTextColor(_theme ? _theme->color(LDThemeColor::buttonTitleColor) : nullptr);
}

void LDAtomView::setInvalidAddress(bool invalid) {
    _invalidAddress = invalid;
    updateBackgroundViewImage();
}

void LDAtomView::setSelected(bool selected) {
    _selected = selected;
    updateTextColor();
    updateBackgroundViewImage();
}

void LDAtomView::showBackground(bool show) {
    _background->setAlpha(show ? 1.0 : 0.0);
}

void LDAtomView::layoutSubviews() {
    DwRect b = bounds();
    _background->setFrame(b);
    DwRect label{b.minX() + horizontalPadding(), b.minY() + labelInsetY, b.width() - 2 * horizontalPadding(),
                 b.height() - 2 * labelInsetY};
    if (_disclosure && !SysScreen::isPad())
        label.size.width -= handsetDisclosureWidth;
    _label->setFrame(label);
}

DwSize LDAtomView::sizeThatFits(DwSize size) const {
    _label->setText(title());
    DwSize fitting = _label->sizeThatFits(size);
    const Ref<SysImage>& image = _background->image();
    if (!image)
        return {};
    double width = std::min({size.width, image->size().width, fitting.width + 2 * horizontalPadding()});
    return {std::max(minimumWidth, width), image->size().height};
}

} // namespace ludora
