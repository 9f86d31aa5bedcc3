#include "ludora/host/ui/SysTableViewCell.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysTableView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ludora {

namespace {

constexpr double accessoryMargin = 10;
constexpr double groupedCornerRadius = 8;

/// How the cell's own background and selection colour look: a plain row with its separator line,
/// or a rounded part of a group by its section location.
struct CellFillLook {
    DwColor fill, line;
    bool grouped = false, separator = false;
    SysTableViewCellSectionLocation location = SysTableViewCellSectionLocation::unset;
};

void drawCellFill(DwContext& context, const DwRect& b, const CellFillLook& look) {
    if (!look.grouped) {
        context.setFillColor(look.fill);
        context.fillRect(b);
        if (look.separator) {
            context.setFillColor(look.line);
            context.fillRect({b.origin.x, b.maxY() - 1, b.size.width, 1});
        }
        return;
    }
    using L = SysTableViewCellSectionLocation;
    unsigned corners = 0;
    if (look.location == L::top || look.location == L::alone)
        corners |= DwCornerTopLeft | DwCornerTopRight;
    if (look.location == L::bottom || look.location == L::alone)
        corners |= DwCornerBottomLeft | DwCornerBottomRight;
    DwPath outline;
    outline.addRoundedRect(b, groupedCornerRadius, corners);
    context.setFillColor(look.line);
    context.fillPath(outline);
    // The line shows around the group and between its rows: the fill leaves it at the sides and below.
    double top = (corners & DwCornerTopLeft) ? 1 : 0;
    DwPath inner;
    inner.addRoundedRect({b.origin.x + 1, b.origin.y + top, b.size.width - 2, b.size.height - top - 1},
                         groupedCornerRadius - 1, corners);
    context.setFillColor(look.fill);
    context.fillPath(inner);
}

/// The cell's own background as a stretchable picture, which goes under the cell's own drawing.
Ref<SysImage> cellBackgroundPicture(bool grouped, bool separator, SysTableViewCellSectionLocation location) {
    static auto* pictures = new std::map<std::tuple<bool, bool, int, double>, Ref<SysImage>>();
    double scale = SysScreen::mainScreenScale();
    Ref<SysImage>& picture = (*pictures)[{grouped, separator, int(location), scale}];
    if (!picture) {
        constexpr double side = 2 * groupedCornerRadius + 4;
        Ref<DwContext> context = DwContext::createBitmap({side, side}, scale);
        drawCellFill(*context, {0, 0, side, side},
                     {DwColor::white(), DwColor::grey(0.82), grouped, separator, location});
        picture = SysImage::imageWithDwImage(context->makeImage());
    }
    return picture;
}

/// The cell's own selection colour while no selected background view is set.
class SysTableCellFill : public SysView {
public:
    explicit SysTableCellFill(DwColor fill) {
        _look.fill = _look.line = fill;
        setUserInteractionEnabled(false);
        setOpaque(false);
        setContentMode(SysViewContentMode::redraw);
    }
    void setLook(bool grouped, SysTableViewCellSectionLocation location) {
        if (grouped == _look.grouped && location == _look.location)
            return;
        _look.grouped = grouped, _look.location = location;
        setNeedsDisplay();
    }
    void drawRect(const DwRect&) override { drawCellFill(*DwContext::current(), bounds(), _look); }

private:
    CellFillLook _look;
};

/// The mark an accessory type draws at the right of the row.
class SysTableCellAccessoryMark : public SysView {
public:
    explicit SysTableCellAccessoryMark(SysTableViewCellAccessoryType type)
        : _type(type) {
        setUserInteractionEnabled(false);
        setOpaque(false);
        DwSize size = sizeThatFits({});
        setFrame({0, 0, size.width, size.height});
    }
    SysTableViewCellAccessoryType type() const { return _type; }
    /// On a highlighted or selected row the mark turns white.
    void setOnSelection(bool on) {
        if (on == _onSelection)
            return;
        _onSelection = on;
        setNeedsDisplay();
    }
    DwSize sizeThatFits(DwSize) const override {
        switch (_type) {
        case SysTableViewCellAccessoryType::detailDisclosureButton:
            return {22, 22};
        case SysTableViewCellAccessoryType::checkmark:
            return {14, 14};
        default:
            return {9, 14};
        }
    }
    void drawRect(const DwRect&) override {
        Ref<DwContext> context = DwContext::current();
        DwRect b = bounds();
        DwColor grey = _onSelection ? DwColor::white() : DwColor::grey(0.5);
        DwColor blue = _onSelection ? DwColor::white() : DwColor::rgba(0.2, 0.4, 0.85);
        auto chevron = [&](DwRect r, DwColor colour, double width) {
            DwPath path;
            path.addPolygon({{r.minX(), r.minY()},
                             {r.maxX(), r.midY()},
                             {r.minX(), r.maxY()},
                             {r.minX() + width, r.maxY()},
                             {r.maxX() + width, r.midY()},
                             {r.minX() + width, r.minY()}});
            context->setFillColor(colour);
            context->fillPath(path);
        };
        if (_type == SysTableViewCellAccessoryType::checkmark) {
            DwPath path;
            path.addPolygon({{b.minX(), b.midY()},
                             {b.minX() + 2.5, b.midY() - 2.5},
                             {b.minX() + 5, b.maxY() - 5},
                             {b.maxX() - 2.5, b.minY()},
                             {b.maxX(), b.minY() + 2.5},
                             {b.minX() + 5, b.maxY()}});
            context->setFillColor(blue);
            context->fillPath(path);
        } else if (_type == SysTableViewCellAccessoryType::detailDisclosureButton) {
            DwPath circle;
            circle.addEllipse(b);
            context->setFillColor(blue);
            context->fillPath(circle);
            chevron({b.midX() - 3, b.midY() - 5, 5, 10},
                    _onSelection ? DwColor::rgba(0.2, 0.4, 0.85) : DwColor::white(), 2.5);
        } else {
            chevron({b.minX(), b.minY(), b.size.width - 3, b.size.height}, grey, 3);
        }
    }

private:
    SysTableViewCellAccessoryType _type;
    bool _onSelection = false;
};

} // namespace

SysTableViewCell::SysTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier)
    : SysView(DwRect{0, 0, 320, 44})
    , _cellStyle(style)
    , _reuseIdentifier(std::move(reuseIdentifier))
    , _contentView(make<SysView>(bounds())) {
    // Made here so that a subclass's constructor may already fill it; it joins the cell once the cell is made.
    _contentView->setOpaque(false);
}

SysTableViewCell::~SysTableViewCell() = default;

void SysTableViewCell::didConstruct() {
    if (_contentView->superview().get() != this)
        insertSubviewAtIndex(_contentView, subviews().size());
}

// Accessory

void SysTableViewCell::setAccessoryType(SysTableViewCellAccessoryType type) {
    _accessoryType = type;
    if (_accessoryMark) {
        _accessoryMark->removeFromSuperview();
        _accessoryMark = nullptr;
    }
    if (type != SysTableViewCellAccessoryType::none && !_accessoryView) {
        auto mark = make<SysTableCellAccessoryMark>(type);
        mark->setOnSelection((_highlighted || _selected) && _selectionStyle != SysTableViewCellSelectionStyle::none);
        _accessoryMark = mark;
        insertSubviewAboveSubview(_accessoryMark, _contentView);
    }
    setNeedsLayout();
}

void SysTableViewCell::setAccessoryView(Ref<SysView> view) {
    if (view == _accessoryView)
        return;
    if (_accessoryView)
        _accessoryView->removeFromSuperview();
    _accessoryView = std::move(view);
    // Just above the content: what a subclass added on top stays on top.
    if (_accessoryView)
        insertSubviewAboveSubview(_accessoryView, _contentView);
    // The own mark shows only without a view; a subclass that reads the type differently is not asked again.
    SysTableViewCell::setAccessoryType(_accessoryType);
}

// Backgrounds and selection

void SysTableViewCell::setSelectionStyle(SysTableViewCellSelectionStyle style) {
    _selectionStyle = style;
    updateSelectionLook(false);
}

void SysTableViewCell::insertBackground(const Ref<SysView>& view, bool selected) {
    // Backgrounds lie at the back: the plain one first, the selected one above it.
    std::size_t index = 0;
    if (selected) {
        const auto& children = subviews();
        for (const Ref<SysView>& below : {_backgroundView})
            if (below)
                if (auto at = std::find(children.begin(), children.end(), below); at != children.end())
                    index = std::max(index, std::size_t(at - children.begin()) + 1);
    }
    insertSubviewAtIndex(view, index);
    view->setFrame(bounds());
}

void SysTableViewCell::setBackgroundView(Ref<SysView> view) {
    if (view == _backgroundView)
        return;
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    if (_backgroundView)
        insertBackground(_backgroundView, false);
    updateOwnBackground();
    updateSelectionLook(false);
}

void SysTableViewCell::setSelectedBackgroundViewAnimated(Ref<SysView> view, bool animated) {
    if (view == _selectedBackgroundView)
        return;
    if (_selectedBackgroundView)
        _selectedBackgroundView->removeFromSuperview();
    _selectedBackgroundView = std::move(view);
    if (_selectedBackgroundView) {
        if (_ownSelectedBackground)
            _ownSelectedBackground->removeFromSuperview();
        _ownSelectedBackground = nullptr;
        insertBackground(_selectedBackgroundView, true);
    }
    updateSelectionLook(animated);
}

void SysTableViewCell::_setTableLook(bool grouped, bool separator) {
    _grouped = grouped;
    _separator = separator;
    _tableLookKnown = true;
    updateOwnBackground();
}

void SysTableViewCell::updateOwnBackground() {
    // Without a background view, the cell's own lies under whatever the cell draws itself.
    bool own = !_backgroundView && _tableLookKnown;
    Ref<SysImage> picture = own ? cellBackgroundPicture(_grouped, _separator, _sectionLocation) : nullptr;
    if (picture != layer().contents()) {
        layer().setContents(picture);
        layer().setContentsCenter({0.45, 0.45, 0.1, 0.1});
    }
    if (_ownSelectedBackground)
        static_cast<SysTableCellFill&>(*_ownSelectedBackground).setLook(_grouped, _sectionLocation);
}

Ref<SysView> SysTableViewCell::shownSelectedBackground() {
    if (_selectedBackgroundView || _selectionStyle == SysTableViewCellSelectionStyle::none)
        return _selectedBackgroundView;
    if (!_ownSelectedBackground) {
        bool blue = _selectionStyle == SysTableViewCellSelectionStyle::blue;
        DwColor fill = blue ? DwColor::rgba(0.02, 0.45, 0.93) : DwColor::grey(0.75);
        auto own = make<SysTableCellFill>(fill);
        own->setLook(_grouped, _sectionLocation);
        _ownSelectedBackground = own;
        insertBackground(_ownSelectedBackground, true);
    }
    return _ownSelectedBackground;
}

void SysTableViewCell::updateSelectionLook(bool animated) {
    bool on = (_highlighted || _selected) && _selectionStyle != SysTableViewCellSelectionStyle::none;
    if (_ownSelectedBackground && (_selectedBackgroundView || _selectionStyle == SysTableViewCellSelectionStyle::none))
        _ownSelectedBackground->setHidden(true);
    Ref<SysView> selected =
        on ? shownSelectedBackground() : (_selectedBackgroundView ? _selectedBackgroundView : _ownSelectedBackground);
    if (selected) {
        if (on)
            selected->setHidden(false);
        if (animated) {
            animateWithDurationAnimationsCompletion(0.3, [&] { selected->setAlpha(on ? 1 : 0); });
        } else {
            performWithoutAnimation([&] { selected->setAlpha(on ? 1 : 0); });
            selected->setHidden(!on);
        }
    }
    if (_accessoryMark)
        static_cast<SysTableCellAccessoryMark&>(*_accessoryMark).setOnSelection(on);
    _updateHighlightColorsForViewHighlighted(_contentView, on);
}

void SysTableViewCell::setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool) {
    _sectionLocation = location;
    updateOwnBackground();
}

void SysTableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    _highlighted = highlighted;
    updateSelectionLook(animated);
}

void SysTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    _selected = selected;
    updateSelectionLook(animated);
}

// Layout

void SysTableViewCell::layoutSubviews() {
    DwRect b = bounds();
    for (const Ref<SysView>& background : {_backgroundView, _selectedBackgroundView, _ownSelectedBackground})
        if (background)
            background->setFrame(b);
    double contentWidth = b.size.width;
    if (Ref<SysView> accessory = _accessoryView ? _accessoryView : _accessoryMark) {
        DwSize size = accessory->frame().size;
        if (accessory == _accessoryMark)
            size = accessory->sizeThatFits(b.size);
        double x = b.maxX() - accessoryMargin - size.width;
        accessory->setFrame({x, std::floor(b.midY() - size.height / 2), size.width, size.height});
        contentWidth = std::max(0.0, x - accessoryMargin);
    }
    _contentView->setFrame({b.origin.x, b.origin.y, contentWidth, b.size.height});
    layoutTexts(_contentView->bounds());
}

Ref<SysResponder> SysTableViewCell::nextResponder() const {
    if (Ref<SysResponder> next = SysView::nextResponder())
        return next;
    return _table.lock();
}

std::string SysTableViewCell::description() const {
    std::string text = SysView::description();
    if (!_reuseIdentifier.empty())
        text.insert(text.size() - 1, "; reuseIdentifier = " + _reuseIdentifier);
    return text;
}

} // namespace ludora
