/*
 * Stacks a picture, a status line, an info text and a button into one block centred inside the
 * content insets, and runs a loading display on the status line. Text setters store their value
 * and ask for a new layout; layoutSubviews then measures the parts again and places them from the
 * top down. A loading request is kept in _loading, and updateLoading turns it into spinner and
 * text, at once or from a delayed call. The status line is shared between callers and the loading
 * text, and _shouldHideLabelAfterLoading tells whose text it holds.
 */
#include "ludora/tables/LDBackgroundView.h"

#include "ludora/controls/LDButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDReachability.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ludora {

namespace {

const SysAction<> updateLoadingAction{"updateLoading"};

/// Applies a frame only when it has area, so that an empty part keeps its place.
void place(const Ref<SysView>& view, const DwRect& frame) {
    if (view && !frame.isEmpty())
        view->setFrame(frame);
}

// While the launch snapshot is drawn, the status, info and button setters and updateLoading return
// early, so the picture taken holds no passing text or spinner.
bool drawingLaunchSnapshot() {
    return SysApplication::isDrawingLaunchSnapshot();
}

} // namespace

LDBackgroundView::LDBackgroundView(const DwRect& frame)
    : SysView(frame) {}

void LDBackgroundView::didConstruct() {
    SysView::didConstruct();
    _theme = LDUITheme::sharedTheme();
    setOpaque(false);
    setClipsToBounds(true);
    setBackgroundColor(SysColor::clearColor());
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth);

    _statusLabel = make<SysLabel>(DwRect{});
    _statusLabel->setBackgroundColor(SysColor::clearColor());
    _statusLabel->setFont(_theme->font(LDThemeFont::boldHeaderBodyFontOfSize, 18.0));
    _statusLabel->setTextColor(_theme->color(LDThemeColor::labelColor));
    _statusLabel->setShadowColor(_theme->color(LDThemeColor::shadowColor));
    _statusLabel->setShadowOffset({0, 1.0});
    _statusLabel->setNumberOfLines(0);
    _statusLabel->setTextAlignment(SysTextAlignment::center);
    addSubview(_statusLabel);

    _infoLabel = make<SysLabel>(DwRect{});
    _infoLabel->setBackgroundColor(SysColor::clearColor());
    _infoLabel->setFont(_theme->font(LDThemeFont::boldHeaderLabelFontOfSize, 13.0));
    _infoLabel->setTextColor(_theme->color(LDThemeColor::infoTextColor));
    _infoLabel->setShadowColor(_theme->color(LDThemeColor::embossColor));
    _infoLabel->setShadowOffset({0, 1.0});
    _infoLabel->setNumberOfLines(0);
    _infoLabel->setTextAlignment(SysTextAlignment::center);
    addSubview(_infoLabel);

    _imageView = make<SysImageView>(DwRect{});
    _imageView->setBackgroundColor(SysColor::clearColor());
    addSubview(_imageView);

    // Comes last because it writes to the labels and the image view made above. It makes no
    // button, since an empty title creates none.
    clearStatus();
}

void LDBackgroundView::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    _theme = std::move(theme);
    // A null theme is stored, but the status line then keeps the look it had.
    if (_theme && _statusLabel) {
        _statusLabel->setTextColor(_theme->color(LDThemeColor::labelColor));
        _statusLabel->setShadowColor(_theme->color(LDThemeColor::shadowColor));
        _statusLabel->setShadowOffset({0, 1.0});
        _statusLabel->setFont(_theme->font(LDThemeFont::boldSmallTitleFont));
    }
    // The new font can change the height of the status line, which moves the parts below it.
    setNeedsLayout();
}

void LDBackgroundView::setContentInsets(const DwEdgeInsets& insets) {
    if (insets == _contentInsets)
        return;
    _contentInsets = insets;
    setNeedsLayout();
}

void LDBackgroundView::setBackgroundInsets(const DwEdgeInsets& insets) {
    if (insets == _backgroundInsets)
        return;
    _backgroundInsets = insets;
    setNeedsLayout();
}

// With bounds 200 high, a top inset of 10 and a bottom inset of 30, the result starts at y 10 and
// is 160 high, so the block centres on 90 instead of 100.
DwRect LDBackgroundView::contentBounds() const {
    DwRect b = bounds();
    const DwEdgeInsets& i = _contentInsets;
    return {b.origin.x + i.left, b.origin.y + i.top, b.size.width - (i.left + i.right),
            b.size.height - (i.top + i.bottom)};
}

// Both text lines are written through here. Alpha goes back to 1 so that a label faded out by a
// caller shows its new text.
void LDBackgroundView::setLabelText(const Ref<SysLabel>& label, const std::string& text) {
    if (drawingLaunchSnapshot() || !label)
        return;
    label->setText(text);
    label->setAlpha(1.0);
    setNeedsLayout();
}

std::string LDBackgroundView::status() const {
    return _statusLabel ? _statusLabel->text().value_or("") : std::string();
}

void LDBackgroundView::setStatus(const std::string& status) {
    if (drawingLaunchSnapshot())
        return;
    // Any status of the caller's replaces the loading text for good.
    _shouldHideLabelAfterLoading = false;
    setLabelText(_statusLabel, status);
}

std::string LDBackgroundView::info() const {
    return _infoLabel ? _infoLabel->text().value_or("") : std::string();
}

void LDBackgroundView::setInfo(const std::string& info) {
    // Leaves the loading flag alone: the status line, which it describes, is not touched here.
    setLabelText(_infoLabel, info);
}

void LDBackgroundView::setInfoWithError(const Ref<SysError>& error) {
    if (!error) {
        // An empty text, unlike the single space of clearAllButStatus, makes layoutSubviews skip
        // measuring the info; only the expected lines then keep room.
        setInfo("");
        return;
    }
    Ref<LDReachability> reachability = LDReachability::reachabilityForInternetConnection();
    // Having no reachability object counts as having no network, so the cannot-connect text shows.
    bool reachable = reachability && reachability->currentReachabilityStatus() != LDNetworkStatus::NotReachable;
    setInfo(reachable ? std::string() : LDLocalizedString("CAN_NOT_CONNECT_TO_ARENET_MESSAGE"));
    LD_LOG(LDLogBitError, "error = %@", error->localizedDescription());
}

std::string LDBackgroundView::actionTitle() const {
    return _actionButton ? _actionButton->titleForState(SysControlStateNormal).value_or("") : std::string();
}

void LDBackgroundView::setActionTitle(const std::string& title) {
    if (drawingLaunchSnapshot())
        return;
    // Clearing a view that has no button must not create one; clearAllButStatus relies on this.
    if (!_actionButton && title.empty())
        return;
    if (!_actionButton) {
        _actionButton = make<LDButton>(_theme);
        if (_theme)
            _actionButton->setTitleColorForState(_theme->color(LDThemeColor::buttonTitleColor), SysControlStateNormal);
        if (_actionButton->titleLabel())
            _actionButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        _actionButton->setAlpha(0);
        addSubview(_actionButton);
    }
    if (title.empty()) {
        // The title becomes a space, not an empty string, so actionTitle() is not empty and the
        // layout still measures the invisible button and keeps its room.
        _actionButton->setTitleForState(" ", SysControlStateNormal);
        _actionButton->setAlpha(0);
    } else {
        _actionButton->setTitleForState(title, SysControlStateNormal);
        _actionButton->setAlpha(1.0);
    }
    _actionButton->sizeToFit();
    setNeedsLayout();
}

Ref<SysImage> LDBackgroundView::image() const {
    return _imageView ? _imageView->image() : nullptr;
}

void LDBackgroundView::setImage(Ref<SysImage> image) {
    if (_imageView)
        _imageView->setImage(std::move(image));
}

void LDBackgroundView::clearAllButStatus() {
    setInfo(" ");
    setActionTitle("");
    setImage(nullptr);
}

void LDBackgroundView::clearStatus() {
    // While the spinner runs the status line belongs to the loading display, and updateLoading
    // blanks it when loading ends.
    if (!loading())
        setStatus(" ");
    clearAllButStatus();
}

bool LDBackgroundView::loading() const {
    return _loadingSpinner && _loadingSpinner->isAnimating();
}

void LDBackgroundView::setLoading(bool loading) {
    // Compares with the last request, not with loading(), which is still false during the delay. A
    // repeated request therefore starts no second delayed call and does not reach the handler.
    if (loading == _loading)
        return;
    _loading = loading;
    if (loading) {
        // The pending call holds the view, so it runs even when the screen has let go of it meanwhile.
        Ref<LDBackgroundView> me = self<LDBackgroundView>();
        // The call reads _loading when it runs, not the value at the time of the request. If
        // loading ended after 0.1 s, it finds false at 0.25 s, shows no spinner and tells the
        // handler false once more, so a handler must accept the same value twice.
        SysDelayedPerform::performAfterDelay(me, updateLoadingAction, nullptr, 0.25, [me] { me->updateLoading(); });
    } else {
        updateLoading();
    }
}

void LDBackgroundView::setLoadingWithNoDelay() {
    // A request still waiting out the delay of setLoading counts as made, so this call does not
    // shorten the wait.
    if (_loading)
        return;
    _loading = true;
    setStatus(LDLocalizedString("LOADING_LABEL"));
    updateLoading();
}

void LDBackgroundView::updateLoading() {
    if (drawingLaunchSnapshot())
        return;
    if (_loading) {
        if (!_loadingSpinner) {
            _loadingSpinner = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
            // The layout reads the spinner's size from its frame, so it has to be sized before the
            // first pass.
            _loadingSpinner->sizeToFit();
            addSubview(_loadingSpinner);
        }
        _loadingSpinner->startAnimating();
        setStatus(LDLocalizedString("LOADING_LABEL"));
        // Must follow setStatus, which clears this flag. Set before it, the flag would be lost and
        // the loading text would stay after loading ended.
        _shouldHideLabelAfterLoading = true;
    } else {
        if (_loadingSpinner)
            _loadingSpinner->stopAnimating();
        // If a caller set "No matches" while the spinner ran, setStatus cleared the flag, and that
        // text stays here.
        if (_shouldHideLabelAfterLoading)
            setStatus(" ");
    }
    if (_loadingHandler) {
        // The handler may replace itself; keep the one being called alive until it returns.
        LoadingHandler handler = _loadingHandler;
        handler(_loading);
    }
}

void LDBackgroundView::prepareForReuse() {
    // When the spinner runs, clearStatus leaves the loading text in place; setLoading(false) then
    // stops the spinner and blanks that text.
    clearStatus();
    setLoading(false);
}

void LDBackgroundView::layoutSubviews() {
    SysView::layoutSubviews();
    DwRect r = contentBounds();
    double midX = r.origin.x + r.size.width * 0.5;
    double midY = r.origin.y + r.size.height * 0.5;

    bool spinning = loading();
    DwSize spinner = _loadingSpinner ? _loadingSpinner->frame().size : DwSize{};
    // Leaves 10 points of the width free, and the spinner's width too while it runs: 320 wide with
    // a spinner of 20 gives the text 290.
    DwSize t = _statusLabel->sizeThatFits({r.size.width - 10 - (spinning ? spinner.width : 0), 0});
    Ref<SysImage> picture = image();
    DwSize m = picture ? picture->size() : DwSize{};

    DwSize i;
    if (!info().empty())
        i = _infoLabel->sizeThatFits({_infoTextWidth, DBL_MAX});
    // Keeps room for the expected lines even when the text is shorter or empty, so the block does
    // not jump when the info arrives. Two lines of 16 reserve at least 32.
    if (_infoTextExpectedNumberOfLines != 0) {
        double line = _infoLabel->font() ? _infoLabel->font()->lineHeight() : 0;
        i.height = std::max(_infoTextExpectedNumberOfLines * line, i.height);
        i.width = std::max(i.width, 10.0);
    }

    // The expected button has height but no width: its 46 points count in the centring, while
    // place() skips the empty frame.
    DwSize a;
    if (!actionTitle().empty() && _actionButton)
        a = _actionButton->sizeThatFits({r.size.width - 20, 0});
    else if (_actionExpected)
        a = {0, 46};

    // Only the heights of the parts are centred; the gaps added below are not counted. With midY
    // 100, a status of 22, an info of 16 and nothing else, y0 is 81 and the status starts at 91,
    // since the gap of 10 applies without a picture too.
    double y0 = std::round(midY - (t.height + m.height + i.height + a.height) * 0.5);
    DwRect imageFrame{std::round(midX - m.width * 0.5), y0, m.width, m.height};
    double y1 = imageFrame.maxY() + 10;

    DwRect spinnerFrame{0, 0, spinner.width, spinner.height};
    DwRect statusFrame{std::round(midX - t.width * 0.5), y1, t.width, t.height};
    // With midX 160, a text 100 wide and a spinner of 20, x0 is round(97.5) = 98, and the text
    // runs from 123 to 223.
    if (spinning) {
        // The spinner and the text are centred as a pair, the spinner on the text's middle.
        double x0 = std::round(midX - (t.width + spinner.width + 5) * 0.5);
        spinnerFrame = {x0, std::floor((t.height - spinner.height) * 0.5 + y1), spinner.width, spinner.height};
        statusFrame = {x0 + spinner.width + 5, y1, t.width, t.height};
    }

    double y2 = statusFrame.maxY() + 1;
    // The label gets the height its own text needs, while i.height stays the reserved room, so a
    // short text sits at the top of that room.
    DwSize infoFits = _infoLabel->sizeThatFits(i);
    DwRect infoFrame{std::round(midX - i.width * 0.5), y2, i.width, infoFits.height};
    // The button starts at least 51 points below the top of the info: an info 16 high gives 35 +
    // 16, one 48 high gives 48 + 16.
    DwRect actionFrame{std::round(midX - a.width * 0.5), y2 + std::max(35.0, i.height) + 16, a.width, a.height};

    place(_imageView, imageFrame);
    place(_loadingSpinner, spinnerFrame);
    place(_statusLabel, statusFrame);
    place(_infoLabel, infoFrame);
    place(_actionButton, actionFrame);
}

} // namespace ludora
