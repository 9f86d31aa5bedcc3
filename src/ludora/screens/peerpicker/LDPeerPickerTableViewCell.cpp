/*
 * Draws a table row as nothing but divider lines: didConstruct clears the backgrounds, and
 * drawRect stretches one shared picture along the bottom edge and, when the flag is set, along the
 * top edge too.
 */
#include "ludora/screens/peerpicker/LDPeerPickerTableViewCell.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"

namespace ludora {

LDPeerPickerTableViewCell::LDPeerPickerTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier)
    : SysTableViewCell(style, std::move(reuseIdentifier)) {}

void LDPeerPickerTableViewCell::didConstruct() {
    SysTableViewCell::didConstruct();
    // The well shows through: the row draws only its dividers.
    auto clear = make<SysView>();
    clear->setOpaque(false);
    setBackgroundView(clear);
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);
    contentView()->setBackgroundColor(SysColor::clearColor());
}

const Ref<SysImage>& LDPeerPickerTableViewCell::dividerImage() {
    // The pointer is never deleted, so the picture lives as long as the process and no destructor
    // runs for it at exit. An empty result is kept as well, not looked up again.
    static auto* image = new Ref<SysImage>(SysImageNamed("list_divider", LDLudoraBundle()));
    return *image;
}

double LDPeerPickerTableViewCell::separatorHeight() {
    const Ref<SysImage>& image = dividerImage();
    return image ? image->size().height : 0;
}

void LDPeerPickerTableViewCell::setTopSeparator(bool topSeparator) {
    if (topSeparator == _topSeparator)
        return;
    _topSeparator = topSeparator;
    setNeedsDisplay();
}

void LDPeerPickerTableViewCell::drawRect(const DwRect&) {
    const Ref<SysImage>& divider = dividerImage();
    if (!divider)
        return;
    double h = divider->size().height;
    DwRect area = bounds();
    // y grows downwards: in a row 44 high with a divider 2 high, the line starts at y = 42.
    divider->drawInRect({0, area.height() - h, area.width(), h});
    if (_topSeparator)
        divider->drawInRect({0, 0, area.width(), h});
}

} // namespace ludora
