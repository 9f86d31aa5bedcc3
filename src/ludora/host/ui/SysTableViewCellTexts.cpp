// The cell's texts and picture, and how highlighting reaches them.

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// The same space is left before the picture, between picture and texts, and at the right edge. In
// an area 320 wide with a picture 30 wide, the picture starts at 10 and the texts at 50, with a
// width of 260.
constexpr double textMargin = 10;
constexpr double subtitleGap = 1;

// A label that was made but has no text, or an empty one, counts as absent, so merely asking for
// the second label does not switch the cell to two lines.
bool hasText(const Ref<SysLabel>& label) {
    return label && label->text() && !label->text()->empty();
}

} // namespace

Ref<SysLabel> SysTableViewCell::textLabel() {
    if (!_textLabel) {
        _textLabel = make<SysLabel>();
        bool subtitle = _cellStyle == SysTableViewCellStyle::subtitle;
        _textLabel->setFont(SysFont::boldSystemFontOfSize(subtitle ? 18 : 20));
        _textLabel->setHighlightedTextColor(SysColor::whiteColor());
        // A subclass that moves the content view after the cell's layout keeps the texts inside it.
        _textLabel->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
        _contentView->addSubview(_textLabel);
        // The label has no frame yet; the next layout pass gives it one.
        setNeedsLayout();
    }
    return _textLabel;
}

Ref<SysLabel> SysTableViewCell::detailTextLabel() {
    if (_cellStyle != SysTableViewCellStyle::subtitle)
        return nullptr;
    if (!_detailTextLabel) {
        _detailTextLabel = make<SysLabel>();
        _detailTextLabel->setFont(SysFont::systemFontOfSize(14));
        _detailTextLabel->setTextColor(SysColor::colorWithWhiteAlpha(0.5, 1));
        _detailTextLabel->setHighlightedTextColor(SysColor::whiteColor());
        _detailTextLabel->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
        _contentView->addSubview(_detailTextLabel);
        setNeedsLayout();
    }
    return _detailTextLabel;
}

Ref<SysImageView> SysTableViewCell::imageView() {
    if (!_imageView) {
        _imageView = make<SysImageView>();
        _imageView->setContentMode(SysViewContentMode::center);
        _contentView->addSubview(_imageView);
        setNeedsLayout();
    }
    return _imageView;
}

void SysTableViewCell::layoutTexts(const DwRect& area) {
    double x = area.origin.x + textMargin;
    if (_imageView && _imageView->image()) {
        DwSize size = _imageView->sizeThatFits(area.size);
        // Only the height is capped to the row; a picture wider than the area keeps its width.
        size.height = std::min(size.height, area.size.height);
        _imageView->setFrame({x, std::floor(area.midY() - size.height / 2), size.width, size.height});
        x += size.width + textMargin;
    } else if (_imageView) {
        // An image view without a picture shrinks to nothing and leaves x alone, so the texts
        // start where they would without it.
        _imageView->setFrame({x, area.origin.y, 0, 0});
    }
    // A wide picture could use up the whole row; the width then stops at zero instead of going
    // negative.
    double width = std::max(0.0, area.maxX() - textMargin - x);
    bool detail = hasText(_detailTextLabel);
    if (!detail) {
        if (_textLabel)
            _textLabel->setFrame({x, area.origin.y, width, area.size.height});
        // With no second text the main label takes the full height, and the empty label is folded
        // to zero height at the bottom edge.
        if (_detailTextLabel)
            _detailTextLabel->setFrame({x, area.maxY(), width, 0});
        return;
    }
    // Subtitle: both lines, centred together.
    double top = hasText(_textLabel) ? _textLabel->sizeThatFits({width, area.size.height}).height : 0;
    double bottom = _detailTextLabel->sizeThatFits({width, area.size.height}).height;
    double y = std::floor(area.midY() - (top + subtitleGap + bottom) / 2);
    if (_textLabel)
        _textLabel->setFrame({x, y, width, top});
    _detailTextLabel->setFrame({x, y + top + subtitleGap, width, bottom});
}

void SysTableViewCell::_updateHighlightColorsForViewHighlighted(const Ref<SysView>& view, bool highlighted) {
    highlightViewsInView(view, highlighted);
}

void SysTableViewCell::highlightViewsInView(const Ref<SysView>& view, bool highlighted) {
    if (!view)
        return;
    if (auto label = std::dynamic_pointer_cast<SysLabel>(view))
        label->setHighlighted(highlighted);
    else if (auto image = std::dynamic_pointer_cast<SysImageView>(view))
        image->setHighlighted(highlighted);
    else if (auto control = std::dynamic_pointer_cast<SysControl>(view))
        control->setHighlighted(highlighted);
    // The walk runs over a copy of the list, so it stays valid if a view changes its parent's
    // subviews when highlighted. Children of a matched label, image or control are visited too.
    std::vector<Ref<SysView>> children = view->subviews();
    for (const Ref<SysView>& child : children)
        highlightViewsInView(child, highlighted);
}

} // namespace ludora
