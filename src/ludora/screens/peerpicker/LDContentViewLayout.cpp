// Placing a panel's elements from top to bottom, and its height.

#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerTableViewCell.h"

#include <cfloat>
#include <cmath>

namespace ludora {

namespace {

// Distances in points. The margin applies to each side and is also counted, as 40, in
// maxTextWidth().
constexpr double margin = 20;
constexpr double connectionRowTop = 22;
constexpr double iconTop = 11;
constexpr double indicatorGap = 10;
constexpr double titleGap = 11;
/// The title moves up by this much when the indicator stands above it.
constexpr double titleGapUnderIndicator = titleGap - 8;
constexpr double belowTitle = 10;
// The well rises into the space left below the title: of those 10 points, 5 remain between title
// and well.
constexpr double wellRise = 5, wellHeight = 142;
constexpr double messageGap = 7, messageTopWithoutTitle = 11;
// The room above the buttons includes the room below them: of the 20 points added to their height,
// 10 end up above the row and 10 beneath it.
constexpr double buttonsAbove = 20, buttonsBelow = 10, buttonGap = 10;
constexpr double centringThreshold = 10;

} // namespace

// The flag is cleared only after layout() has run, so a changed() made during the pass would not
// ask for another one.
void LDContentView::layoutIfNeeded() {
    if (_panelNeedsLayout) {
        layout();
        _panelNeedsLayout = false;
    }
    SysView::layoutIfNeeded();
}

// The height is unbounded, so only the label's line limit can cut the text short; with a limit of
// 0 the whole text counts.
double LDContentView::textHeight(const Ref<SysLabel>& label, double width) const {
    return label->textRectForBoundsLimitedToNumberOfLines({0, 0, width, DBL_MAX}, label->numberOfLines()).height();
}

// Works downwards with y as the bottom edge of what has been placed so far. Title, well, message
// and buttons depend on the steps before them, so the order matters. Opacity doubles as a mark: it
// is cleared on all subviews first and set on each element as it is placed.
void LDContentView::layout() {
    for (const Ref<SysView>& view : subviews())
        view->setOpaque(false);
    DwSize preferred = LDAlertView::preferredContentViewSize();
    // Starting from the preferred size lets a panel that had grown become smaller again once its
    // contents need less.
    setFrame({0, 0, preferred.width, preferred.height});
    const double W = bounds().width();
    const double textWidth = W - 2 * margin;
    double y = 0;
    // Only ever enlarges the panel; contents shorter than the preferred height leave it alone.
    auto grow = [this, &y] {
        DwRect f = frame();
        if (y > f.height())
            setFrame({f.origin.x, f.origin.y, f.width(), y});
    };

    if (!_connectionButtons.empty()) {
        std::size_t n = _connectionButtons.size();
        double bw = _connectionButtons.front()->frame().width();
        // Spreads the buttons from margin to margin. With 240 points of text width, two buttons of
        // 107 leave a gap of 26, so they start at 20 and 153. A single button stands at the left
        // margin, and the test avoids dividing by zero.
        double spacing = n > 1 ? (textWidth - double(n) * bw) / double(n - 1) : 0;
        double x = margin;
        for (const Ref<SysButton>& button : _connectionButtons) {
            DwSize size = button->frame().size;
            button->setFrame({x, connectionRowTop, size.width, size.height});
            button->setOpaque(true);
            x = button->frame().maxX() + spacing;
        }
        y = _connectionButtons.front()->frame().maxY();
    }

    if (_iconView && !_table) {
        DwSize size = _iconView->frame().size;
        _iconView->setFrame({std::round((W - _iconView->bounds().width()) / 2), iconTop, size.width, size.height});
        _iconView->setOpaque(true);
        y = _iconView->frame().maxY();
        grow();
    }

    bool indicatorShown = _activityIndicator && _activityIndicator->isAnimating();
    if (indicatorShown) {
        DwSize size = _activityIndicator->frame().size;
        // An indicator that has no size yet is asked for its natural one.
        if (size.width <= 0)
            size = _activityIndicator->sizeThatFits({});
        _activityIndicator->setFrame({(W - size.width) / 2, y + indicatorGap, size.width, size.height});
        _activityIndicator->setOpaque(true);
        y = _activityIndicator->frame().maxY();
        grow();
    }

    if (_titleLabel) {
        // The font has to be set before the height is measured in the next lines.
        _titleLabel->setFont(titleFont());
        double top = y + (indicatorShown ? titleGapUnderIndicator : titleGap);
        _titleLabel->setFrame({margin, top, textWidth, textHeight(_titleLabel, textWidth)});
        _titleLabel->setOpaque(true);
        y = _titleLabel->frame().maxY() + belowTitle;
        grow();
    }

    if (_table) {
        // With the title ending at 60, y is 70 here, so the well starts at 65 and ends at 207.
        _tableWellView->setFrame({margin, y - wellRise, textWidth, wellHeight});
        DwRect well = _tableWellView->bounds();
        Ref<SysView> clip = _tableWellView->viewWithTag(tableClipTag);
        clip->setFrame({2, 3, well.width() - 4, well.height() - 6});
        // The first row's top divider stays hidden above the clipping edge.
        double s = LDPeerPickerTableViewCell::separatorHeight();
        // The table is taller than the clipping view by the same amount it is moved up, so their
        // bottom edges still meet.
        _table->setFrame({0, -s, clip->bounds().width(), clip->bounds().height() + s});
        _tableWellView->setOpaque(true);
        y = _tableWellView->frame().maxY();
        grow();
    }

    if (_messageLabel && !_table) {
        // Measured from the title's own bottom edge, because y already includes the space added
        // below the title.
        double top = _titleLabel ? _titleLabel->frame().maxY() + messageGap : messageTopWithoutTitle;
        _messageLabel->setFrame({margin, top, textWidth, textHeight(_messageLabel, textWidth)});
        _messageLabel->setOpaque(true);
        y = _messageLabel->frame().maxY();
        grow();
    }

    if (_cancelButton || _otherButton) {
        double bh = (_cancelButton ? _cancelButton : _otherButton)->bounds().height();
        // With y at 200 and buttons 43 high, the panel grows to 263 and the row starts at 210,
        // leaving 10 points above and below.
        y += bh + buttonsAbove;
        grow();
        // Counted from the panel's bottom, not from y, so the buttons stay at the lower edge when
        // the contents are short.
        double top = frame().height() - (buttonsBelow + bh);
        if (_cancelButton && _otherButton) {
            // Other button on the left, cancel on the right: 240 points of text width give 115
            // each, at 20 and at 145.
            double width = (textWidth - buttonGap) / 2;
            _otherButton->setFrame({margin, top, width, bh});
            DwRect other = _otherButton->frame();
            _cancelButton->setFrame({other.maxX() + buttonGap, top, other.width(), other.height()});
        } else {
            (_cancelButton ? _cancelButton : _otherButton)->setFrame({margin, top, textWidth, bh});
        }
        for (const Ref<SysButton>& button : {_cancelButton, _otherButton})
            if (button)
                button->setOpaque(true);
    }

    // With a table the title stays where it is, since the well was placed right beneath it. The
    // message's opacity tells whether this pass placed it.
    bool titlePlaced = _titleLabel && !_table;
    bool messagePlaced = _messageLabel && _messageLabel->isOpaque();
    if (titlePlaced || messagePlaced || indicatorShown) {
        double b = _cancelButton  ? _cancelButton->frame().minY()
                   : _otherButton ? _otherButton->frame().minY()
                                  : frame().height();
        double tb = messagePlaced ? _messageLabel->frame().maxY()
                    : titlePlaced ? _titleLabel->frame().maxY()
                                  : _activityIndicator->frame().maxY();
        // Indicator, title and message are moved as one group, so the gaps between them remain. A
        // space of 10 points or less below the group is left as it is.
        if (b - tb > centringThreshold) {
            double tt = indicatorShown ? _activityIndicator->frame().minY()
                        : titlePlaced  ? _titleLabel->frame().minY()
                                       : _messageLabel->frame().minY();
            double ib = _iconView ? _iconView->frame().maxY() : 0;
            // Centres the group between the icon's bottom, or the panel's top, and the buttons.
            // With the icon ending at 50, the group from 61 to 121 and the buttons at 201, the
            // offset is 34.5, floored to 34: the gaps become 45 above and 46 below.
            double offset = std::floor(((b - ib) - (tb - tt)) / 2 + ib - tt);
            auto moveDown = [offset](const Ref<SysView>& view) {
                DwRect f = view->frame();
                view->setFrame({f.origin.x, f.origin.y + offset, f.width(), f.height()});
            };
            if (indicatorShown)
                moveDown(_activityIndicator);
            if (titlePlaced)
                moveDown(_titleLabel);
            if (messagePlaced)
                moveDown(_messageLabel);
        }
    }

    DwRect f = frame();
    // Rounds up to an even whole number, 200.3 to 202 for instance, so that half the height is
    // whole as well when the alert centres the panel.
    double height = std::ceil(f.height());
    if (std::fmod(height, 2) != 0)
        height += 1;
    setFrame({f.origin.x, f.origin.y, f.width(), height});
}

} // namespace ludora
