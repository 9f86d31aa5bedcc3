/*
 * Centres a label, alone or with a spinner to its left, and swaps between the two looks when
 * loading changes. didConstruct builds both views in the loading state; setLoading changes the
 * text, attaches or detaches the spinner and asks for a layout; layoutSubviews then sizes and
 * places both from the current bounds.
 */
#include "ludora/tables/LDProgressLabel.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysLabel.h"

#include <cmath>

namespace ludora {

namespace {
/// Between the spinner and the text.
constexpr double spinnerGap = 5.0;
} // namespace

LDProgressLabel::LDProgressLabel(const DwRect& frame)
    : SysView(frame) {}

std::string LDProgressLabel::_loadingString() {
    return LDLocalizedString("LOADING_LABEL");
}

void LDProgressLabel::didConstruct() {
    SysView::didConstruct();
    _label = make<SysLabel>(DwRect{});
    _label->setText(_loadingString());
    _label->setTextColor(SysColor::whiteColor());
    _label->setBackgroundColor(SysColor::clearColor());
    _label->sizeToFit();
    addSubview(_label);

    _activityIndicator = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
    addSubview(_activityIndicator);
    _activityIndicator->startAnimating();
    _loading = true;
}

void LDProgressLabel::setLoading(bool loading) {
    // Repeating the current state does nothing, so a text set while not loading stays unseen until
    // loading goes on and off again.
    if (loading == _loading)
        return;
    _loading = loading;
    if (loading) {
        _label->setText(_loadingString());
        addSubview(_activityIndicator);
        _activityIndicator->startAnimating();
    } else {
        _label->setText(_text);
        _activityIndicator->stopAnimating();
        _activityIndicator->removeFromSuperview();
    }
    setNeedsLayout();
}

void LDProgressLabel::layoutSubviews() {
    SysView::layoutSubviews();
    // The font comes before sizeToFit, and the sizes are read after it, because the text's size
    // depends on the font.
    _label->setFont(SysFont::systemFontOfSize(17.0));
    _label->sizeToFit();
    _activityIndicator->sizeToFit();
    DwSize l = _label->frame().size;
    DwSize s = _activityIndicator->frame().size;
    DwRect b = bounds();
    double labelY = std::round(b.midY() - l.height * 0.5);
    // In bounds 200 wide, a spinner of 20 and a text of 75 give x = 100 - 50 = 50; the text starts
    // at 75 and the pair ends at 150.
    if (_loading) {
        // The spinner and the text are centred as a pair.
        double x = std::round(b.midX() - (s.width + l.width + spinnerGap) * 0.5);
        _activityIndicator->setFrame({x, std::round(b.midY() - s.height * 0.5), s.width, s.height});
        _label->setFrame({x + s.width + spinnerGap, labelY, l.width, l.height});
    } else {
        _label->setFrame({std::round(b.midX() - l.width * 0.5), labelY, l.width, l.height});
        _activityIndicator->setFrame({0, 0, s.width, s.height});
    }
}

} // namespace ludora
