/*
 * Builds an alert's labels, text fields and buttons, stacks them from top to bottom and paints the
 * box behind them. The button panel base supplies the button list and the steps of presenting; the
 * overrides here fill in placing, focus and reports to the delegate. Placing runs layout first,
 * which settles the height, and then _updateFrameForDisplay, which centres that size. Changes to
 * the text fields of a visible alert place it again at once, and otherwise they wait for the next
 * placing. The labels exist only after didConstruct, so the title and message setters must not run
 * before it.
 */
#include "ludora/host/ui/SysAlertView.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTextField.h"

#include <cmath>

namespace ludora {

namespace {

constexpr double padding = 16, buttonHeight = 43, buttonGap = 8;
constexpr double fieldHeight = 31, fieldGap = 6;

/// The white rounded box behind grouped text fields, with a line where one field meets the next.
class FieldGroup : public SysView {
public:
    FieldGroup() { setOpaque(false); }
    // Tops of the dividing lines, in this view's own coordinates; layout refills them each time.
    std::vector<double> lines;
    void drawRect(const DwRect&) override {
        Ref<DwContext> context = DwContext::current();
        if (!context)
            return;
        DwPath box;
        // The half point inset keeps the one point border, which is centred on the path, wholly
        // inside the bounds.
        box.addRoundedRect(bounds().insetBy(0.5, 0.5), 7);
        context->setFillColor(DwColor{1, 1, 1, 1});
        context->fillPath(box);
        context->setStrokeColor(DwColor::grey(0, 0.6));
        context->setLineWidth(1);
        context->strokePath(box);
        context->setFillColor(DwColor::grey(0.72, 1));
        for (double y : lines)
            context->fillRect({bounds().minX() + 1, y, bounds().width() - 2, 1});
    }
};

/// A glassy stretchable button body, drawn once for each of the two looks.
Ref<SysImage> buttonBody(bool pressed) {
    Ref<DwContext> context = DwContext::createBitmap({24, buttonHeight}, 2);
    DwPath body;
    body.addRoundedRect({0.5, 0.5, 23, buttonHeight - 1}, 6);
    context->setFillColor(pressed ? DwColor{0.55, 0.65, 0.85, 0.9} : DwColor::grey(1, 0.18));
    context->fillPath(body);
    DwPath gloss;
    gloss.addRoundedRect({1.5, 1.5, 21, buttonHeight / 2 - 1}, 5);
    context->setFillColor(DwColor::grey(1, pressed ? 0.25 : 0.12));
    context->fillPath(gloss);
    context->setStrokeColor(DwColor::grey(0, 0.5));
    context->setLineWidth(1);
    context->strokePath(body);
    return SysImage::imageWithDwImage(context->makeImage())
        ->stretchableImageWithLeftCapWidthTopCapHeight(11, int(buttonHeight / 2));
}

// Drawn at the first call and shared by all alerts. The Ref is allocated and never freed, so no
// destructor runs for it at exit.
const Ref<SysImage>& normalBody() {
    static auto* image = new Ref<SysImage>(buttonBody(false));
    return *image;
}

const Ref<SysImage>& pressedBody() {
    static auto* image = new Ref<SysImage>(buttonBody(true));
    return *image;
}

} // namespace

SysAlertView::SysAlertView(std::optional<std::string> title, std::optional<std::string> message,
                           WeakRef<SysAlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                           std::vector<std::string> otherButtonTitles)
    : _title(std::move(title))
    , _message(std::move(message))
    , _delegate(std::move(delegate)) {
    // The cancel title goes in first because a button's index is its place in _titles. Cancel "No"
    // with others "Yes" and "Later" gives 0, 1 and 2; without a cancel title "Yes" would be 0.
    if (cancelButtonTitle) {
        _titles.push_back(*cancelButtonTitle);
        _cancelIndex = 0;
    }
    for (std::string& other : otherButtonTitles)
        _titles.push_back(std::move(other));
}

void SysAlertView::didConstruct() {
    SysButtonPanel::didConstruct();
    setOpaque(false);
    _titleLabel = make<SysLabel>();
    _titleLabel->setFont(SysFont::boldSystemFontOfSize(17));
    _messageLabel = make<SysLabel>();
    _messageLabel->setFont(SysFont::systemFontOfSize(15));
    for (const Ref<SysLabel>& label : {_titleLabel, _messageLabel}) {
        label->setTextColor(SysColor::whiteColor());
        label->setShadowColor(SysColor::colorWithWhiteAlpha(0, 0.5));
        label->setTextAlignment(SysTextAlignment::center);
        // Zero lines means no limit, so long text wraps and layout makes room for its full height.
        label->setNumberOfLines(0);
        label->setLineBreakMode(TyLineBreakMode::wordWrap);
        addSubview(label);
    }
    // The constructor could only store the texts, as the labels did not exist yet.
    _titleLabel->setText(_title);
    _messageLabel->setText(_message);
}

void SysAlertView::setTitle(std::optional<std::string> title) {
    _title = std::move(title);
    _titleLabel->setText(_title);
}

void SysAlertView::setMessage(std::optional<std::string> message) {
    _message = std::move(message);
    _messageLabel->setText(_message);
}

Ref<SysTextField> SysAlertView::addTextFieldWithValueLabel(std::optional<std::string> value,
                                                           std::optional<std::string> label) {
    auto field = make<SysTextField>();
    field->setText(std::move(value));
    field->setPlaceholder(std::move(label));
    field->setFont(SysFont::systemFontOfSize(16));
    // Grouped fields lose their own border because the shared box draws one around them all.
    field->setBorderStyle(_groupsTextFields ? SysTextBorderStyle::none : SysTextBorderStyle::roundedRect);
    _textFields.push_back(field);
    addSubview(field);
    if (isVisible())
        layoutAnimated(false);
    return field;
}

Ref<SysTextField> SysAlertView::textFieldAtIndex(std::size_t index) const {
    // An index past the end gives null, so callers must check the result.
    return index < _textFields.size() ? _textFields[index] : nullptr;
}

void SysAlertView::setGroupsTextFields(bool groups) {
    _groupsTextFields = groups;
    for (const Ref<SysTextField>& field : _textFields)
        field->setBorderStyle(groups ? SysTextBorderStyle::none : SysTextBorderStyle::roundedRect);
    if (isVisible())
        layoutAnimated(false);
}

void SysAlertView::takeFocus() {
    // The emptiness test must come first, since front on an empty vector is undefined. If the
    // field refuses the focus, the panel's own choice applies.
    if (_textFields.empty() || !_textFields.front()->becomeFirstResponder())
        SysButtonPanel::takeFocus();
}

int SysAlertView::firstOtherButtonIndex() const {
    // With only a cancel button, first is 1 and there is 1 button, so the answer is -1. With no
    // buttons at all, 0 < 0 fails and gives -1 too.
    int first = _cancelIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

// The button comes back without a frame; layout gives it one.
Ref<SysButton> SysAlertView::makeButton(int) {
    auto button = make<SysButton>();
    button->setBackgroundImageForState(normalBody(), SysControlStateNormal);
    button->setBackgroundImageForState(pressedBody(), SysControlStateHighlighted);
    button->setTitleColorForState(SysColor::whiteColor(), SysControlStateNormal);
    button->setTitleShadowColorForState(SysColor::colorWithWhiteAlpha(0, 0.5), SysControlStateNormal);
    button->titleLabel()->setFont(SysFont::boldSystemFontOfSize(17));
    button->titleLabel()->setShadowOffset({0, -1});
    button->setContentEdgeInsets({0, 8, 0, 8});
    return button;
}

void SysAlertView::layout() {
    // 284 less 16 on each side leaves 252 points for the content.
    double inner = width - 2 * padding;
    double y = 18;
    for (const Ref<SysLabel>& label : {_titleLabel, _messageLabel}) {
        // A missing or empty text gets a zero height frame and adds no gap, so what follows moves
        // up.
        bool has = label->text() && !label->text()->empty();
        double height = has ? label->sizeThatFits({inner, 0}).height : 0;
        label->setFrame({padding, y, inner, height});
        if (has)
            y += height + 8;
    }
    if (!_textFields.empty()) {
        y += 2;
        double top = y;
        std::vector<double> lines;
        // Grouped fields keep their text clear of the box's rounded ends.
        double inset = _groupsTextFields ? 8 : 0;
        for (const Ref<SysTextField>& field : _textFields) {
            // Lines are measured from the top of the box. Fields are 31 high and 1 apart when
            // grouped, so the second field's line is at 31 and the third's at 63.
            if (_groupsTextFields && field != _textFields.front())
                lines.push_back(y - 1 - top);
            field->setFrame({padding + inset, y, inner - 2 * inset, fieldHeight});
            y += fieldHeight + (_groupsTextFields ? 1 : fieldGap);
        }
        if (_groupsTextFields) {
            if (!_fieldGroup)
                _fieldGroup = make<FieldGroup>();
            // The cast holds because _fieldGroup is only ever made as a FieldGroup, a type private
            // to these functions.
            std::static_pointer_cast<FieldGroup>(_fieldGroup)->lines = std::move(lines);
            // Put below the first field so that the box does not cover the fields, and inserted
            // again only if it is not already a child.
            if (_fieldGroup->superview().get() != this)
                insertSubviewBelowSubview(_fieldGroup, _textFields.front());
            _fieldGroup->setFrame({padding, top, inner, y - 1 - top});
            _fieldGroup->setNeedsDisplay();
            // The last field added 1 rather than fieldGap, so the remaining 5 is added here and
            // the gap below the box is 6, as for separate fields.
            y += fieldGap - 1;
        } else if (_fieldGroup) {
            // The box leaves the view tree but the object is kept, ready for grouping to be turned
            // on again.
            _fieldGroup->removeFromSuperview();
        }
    }
    y += 6;
    const std::vector<Ref<SysButton>>& all = buttons();
    // Each of two buttons is (252 - 8) / 2 = 122 wide, at x 16 and x 146.
    if (all.size() == 2) {
        // Two buttons sit side by side, in index order.
        double w = (inner - buttonGap) / 2;
        all[0]->setFrame({padding, y, w, buttonHeight});
        all[1]->setFrame({padding + w + buttonGap, y, w, buttonHeight});
        y += buttonHeight + buttonGap;
    } else {
        // Stacked, the cancel button last.
        std::vector<Ref<SysButton>> order;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (int(i) != _cancelIndex)
                order.push_back(all[i]);
        if (_cancelIndex >= 0 && std::size_t(_cancelIndex) < all.size())
            order.push_back(all[std::size_t(_cancelIndex)]);
        for (const Ref<SysButton>& button : order) {
            button->setFrame({padding, y, inner, buttonHeight});
            y += buttonHeight + buttonGap;
        }
    }
    // Turns the gap left after the last button into the full bottom padding. One button and
    // nothing else gives 18 + 6 + 43 + 8 + 8 = 83 points.
    y += padding - buttonGap;
    DwRect f = frame();
    setFrame({f.origin.x, f.origin.y, width, std::ceil(y)});
    setNeedsDisplay();
}

void SysAlertView::_updateFrameForDisplay() {
    Ref<SysView> container = superview();
    // Without a superview the area is empty and the alert is centred on the origin.
    DwRect area = container ? container->bounds() : DwRect{};
    DwSize size = bounds().size;
    // Rounded to whole points: an alert of 284 by 83 in a 320 by 480 container goes to 18, 199.
    setFrame(
        {std::round(area.midX() - size.width / 2), std::round(area.midY() - size.height / 2), size.width, size.height});
}

void SysAlertView::layoutAnimated(bool) {
    // The order matters, as centring reads the size that layout sets. The animated flag is ignored
    // here.
    layout();
    _updateFrameForDisplay();
}

void SysAlertView::drawRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    if (!_canDrawContent() || !context) {
        SysButtonPanel::drawRect(rect);
        return;
    }
    // The 2 point border reaches 1 point outside its path, so an inset of 1.5 keeps it within the
    // bounds.
    DwRect box = bounds().insetBy(1.5, 1.5);
    DwPath path;
    path.addRoundedRect(box, 10);
    context->setFillColor(DwColor{0.04, 0.1, 0.28, 0.92});
    context->fillPath(path);
    context->saveState();
    context->clipToPath(path);
    DwPath gloss;
    // The ellipse is twice as wide as the box and mostly above it, so what shows is a shallow
    // curve ending 36 points below the top in the middle. The clip cuts off the rest.
    gloss.addEllipse({box.minX() - box.width() * 0.5, box.minY() - 60, box.width() * 2, 96});
    context->setFillColor(DwColor::grey(1, 0.12));
    context->fillPath(gloss);
    // The clip must go before the border is stroked, or the outer half of the line would be lost.
    context->restoreState();
    context->setStrokeColor(DwColor::grey(1, 0.85));
    context->setLineWidth(2);
    context->strokePath(path);
}

void SysAlertView::tellClicked(int index) {
    // delegate() gives a strong reference held for the whole call, so the delegate lives until it
    // returns even if its owner lets go meanwhile. If it is already gone, nothing is told. The
    // other tell methods work the same way.
    if (Ref<SysAlertViewDelegate> d = delegate())
        d->alertViewClickedButtonAtIndex(me(), index);
}

void SysAlertView::tellWillPresent() {
    if (Ref<SysAlertViewDelegate> d = delegate())
        d->willPresentAlertView(me());
}

void SysAlertView::tellDidPresent() {
    if (Ref<SysAlertViewDelegate> d = delegate())
        d->didPresentAlertView(me());
}

void SysAlertView::tellWillDismiss(int index) {
    if (Ref<SysAlertViewDelegate> d = delegate())
        d->alertViewWillDismissWithButtonIndex(me(), index);
}

void SysAlertView::tellDidDismiss(int index) {
    if (Ref<SysAlertViewDelegate> d = delegate())
        d->alertViewDidDismissWithButtonIndex(me(), index);
}

} // namespace ludora
