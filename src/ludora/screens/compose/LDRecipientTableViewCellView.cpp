/*
 * Draws a suggestion row in one pass from the recipient its cell holds at that moment. The name
 * takes the upper line; the label and address share the lower one, where the address is measured
 * first because its width decides whether the label gets a place. Nothing is cached between draws,
 * so the cell must ask for a redraw when its recipient or highlight changes.
 */
#include "ludora/screens/compose/LDRecipientTableViewCellView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDRecipientTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr double fontSize = 15;
constexpr double margin = 6;
constexpr double secondLineY = 21;
constexpr double labelGap = 12;

void drawLine(const std::optional<std::string>& text, const DwRect& rect, const Ref<SysFont>& font) {
    SysStringDrawInRect(text, rect, font, TyLineBreakMode::truncateTail);
}

} // namespace

LDRecipientTableViewCellView::LDRecipientTableViewCellView(const DwRect& frame, WeakRef<LDRecipientTableViewCell> cell)
    : SysView(frame)
    , _cell(std::move(cell)) {}

void LDRecipientTableViewCellView::drawRect(const DwRect&) {
    auto cell = _cell.lock();
    const Ref<LDComposeRecipient>& recipient = cell ? cell->recipient() : nullptr;
    if (!recipient)
        return;
    const double W = bounds().width();
    std::string name = recipient->displayString();
    std::optional<std::string> address = recipient->address();
    if (address->empty())
        address.reset();
    std::optional<std::string> label = recipient->label();
    Ref<SysFont> font = SysFont::systemFontOfSize(fontSize);
    Ref<SysFont> bold = SysFont::boldSystemFontOfSize(fontSize);
    const bool highlighted = cell->isHighlighted();
    // A highlighted row draws its texts in opaque white, whatever grey the caller passes.
    auto fill = [&](const DwColor& colour) {
        SysColor(highlighted ? DwColor::grey(1, 1) : colour).setFill();
    };
    DwSize addressSize = SysStringSizeWithFont(address, font);

    if (name != address.value_or(std::string())) {
        fill(DwColor::grey(0, 1));
        drawLine(name, {margin, 4, W - 2 * margin, bold->lineHeight()}, bold);
    }
    double x = margin;
    if (label && !label->empty()) {
        // The label is drawn only if it fits whole beside the address. With W 320 and an address
        // 150 wide, room is 308 - 150 - 12 = 146; a label 40 wide passes (52 < 146) and the
        // address starts at 40 + 12 + 6 = 58. An address 300 wide leaves room 0, so the label is
        // dropped and the address starts at the margin.
        double room = std::max(0.0, (W - 2 * margin) - addressSize.width - labelGap);
        DwSize labelSize = SysStringSizeWithFont(label, bold);
        if (labelSize.width + labelGap < room) {
            fill(DwColor::grey(0, 0.5));
            drawLine(label, {margin, secondLineY, room, labelSize.height}, bold);
            x = std::min(labelSize.width, room) + labelGap + margin;
        }
    }
    if (address) {
        fill(DwColor::grey(0, 0.5));
        drawLine(address, {x, secondLineY, (W - margin) - x, addressSize.height}, font);
    }
}

} // namespace ludora
