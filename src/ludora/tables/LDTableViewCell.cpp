/*
 * Gives a table cell themed backgrounds, inset contents, a themed chevron and highlighting that
 * can spread over its section. Theme, background style and selection style all feed
 * `configureBackgroundView`, which makes new background views and hands them to the host through
 * `installBackground`. Those views are then told the row's place in its section. Layout trims the
 * frames the host has just computed, and group highlighting walks the cells on screen with a flag
 * that keeps them from starting further walks.
 */
#include "ludora/tables/LDTableViewCell.h"

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {

/// Room an accessory would take, kept free when asked.
constexpr double accessorySpace = 20;

// A frame of 320 by 44 at the origin, with 10 at the left and right and 5 above and below, becomes
// 300 by 34 at (10, 5). Nothing is clamped, so insets larger than the frame give negative sizes.
DwRect insetFrame(const DwRect& frame, const DwEdgeInsets& insets) {
    return {frame.origin.x + insets.left, frame.origin.y + insets.top, frame.size.width - (insets.left + insets.right),
            frame.size.height - (insets.top + insets.bottom)};
}

} // namespace

LDTableViewCell::LDTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier, SysTableViewStyle tableStyle,
                                 LDCellBackgroundStyle backgroundStyle)
    : SysTableViewCell(style, std::move(reuseIdentifier))
    , _grouped(tableStyle == SysTableViewStyle::grouped)
    , _backgroundStyle(backgroundStyle) {}

LDTableViewCell::LDTableViewCell(std::string reuseIdentifier, SysTableViewStyle tableStyle,
                                 LDCellBackgroundStyle backgroundStyle)
    : LDTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(reuseIdentifier), tableStyle, backgroundStyle) {}

void LDTableViewCell::didConstruct() {
    SysTableViewCell::didConstruct();
    // The style first, so that the backgrounds are built once, when the theme arrives.
    setBackgroundStyle(_backgroundStyle);
    setTheme(LDUITheme::sharedTheme());
}

// Backgrounds

Ref<LDCellBackgroundView> LDTableViewCell::themedBackgroundView() const {
    // Null when the background is missing or is a view of another kind.
    return std::dynamic_pointer_cast<LDCellBackgroundView>(backgroundView());
}

Ref<LDCellBackgroundView> LDTableViewCell::themedSelectedBackgroundView() const {
    return std::dynamic_pointer_cast<LDCellBackgroundView>(selectedBackgroundView());
}

void LDTableViewCell::installBackground(const Ref<LDCellBackgroundView>& view, bool selected) {
    // The style is set before the view is installed. A null view passes through and clears that
    // background.
    if (view)
        view->setBackgroundStyle(_backgroundStyle);
    if (selected)
        setSelectedBackgroundView(view);
    else
        setBackgroundView(view);
}

void LDTableViewCell::configureBackgroundView() {
    // Until a theme is set there is nothing to build from; `setTheme` calls again once there is
    // one.
    if (!_theme)
        return;
    SysTableViewStyle tableStyle = _grouped ? SysTableViewStyle::grouped : SysTableViewStyle::plain;
    installBackground(LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(_theme, tableStyle), false);
    // A cell that cannot be selected gets no selected background, and `isSelectable` relies on
    // that as well as on the style.
    if (selectionStyle() != SysTableViewCellSelectionStyle::none)
        installBackground(LDCellBackgroundView::selectedCellBackgroundWithThemeTableViewStyle(_theme, tableStyle),
                          true);
    else
        setSelectedBackgroundView(nullptr);
}

void LDTableViewCell::setBackgroundStyle(LDCellBackgroundStyle style) {
    // There is no test for an unchanged style, so each call rebuilds the backgrounds when a theme
    // is set.
    _backgroundStyle = style;
    configureBackgroundView();
}

void LDTableViewCell::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    _theme = std::move(theme);
    configureBackgroundView();
    // The chevron that `setAccessoryType` installed follows the theme.
    if (accessoryType() == SysTableViewCellAccessoryType::none)
        if (auto chevron = std::dynamic_pointer_cast<SysImageView>(accessoryView()))
            chevron->setImage(_theme ? _theme->image(LDThemeImage::tableCellDisclosureIndicatorImage) : nullptr);
}

void LDTableViewCell::setSelectionStyle(SysTableViewCellSelectionStyle style) {
    // Compared before the host stores the new style; afterwards the two would be equal. The
    // rebuild is needed because the selected background comes and goes with `none`.
    bool changed = style != selectionStyle();
    SysTableViewCell::setSelectionStyle(style);
    if (changed)
        configureBackgroundView();
}

void LDTableViewCell::tellLocation(const Ref<SysView>& view, bool animated) const {
    // Null and views of other kinds are passed over, so callers need not check.
    if (auto background = std::dynamic_pointer_cast<LDCellBackgroundView>(view))
        background->setSectionLocationAnimated(sectionLocation(), animated);
}

void LDTableViewCell::setBackgroundView(Ref<SysView> view) {
    SysTableViewCell::setBackgroundView(view);
    tellLocation(view, false);
}

void LDTableViewCell::setSelectedBackgroundViewAnimated(Ref<SysView> view, bool animated) {
    SysTableViewCell::setSelectedBackgroundViewAnimated(view, animated);
    // A new view takes the row's place at once, even when the change of views is animated.
    tellLocation(view, false);
}

void LDTableViewCell::setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) {
    SysTableViewCell::setSectionLocationAnimated(location, animated);
    // Backgrounds in a plain table are not told of later moves within the section; the host still
    // stores the location.
    if (!_grouped)
        return;
    tellLocation(backgroundView(), animated);
    tellLocation(selectedBackgroundView(), animated);
}

// Contents and layout

void LDTableViewCell::setContents(Ref<SysView> contents) {
    if (contents == _contents)
        return;
    // The member holds the new view before the old one is taken out, so code run by the removal
    // sees the new contents.
    Ref<SysView> old = std::move(_contents);
    _contents = std::move(contents);
    if (old)
        old->removeFromSuperview();
    if (_contents) {
        // A first frame until the next layout, which also takes off the accessory space.
        _contents->setFrame(contentView()->bounds());
        contentView()->addSubview(_contents);
    }
}

void LDTableViewCell::setContentsInset(const DwEdgeInsets& insets) {
    if (insets == _contentInsets)
        return;
    _contentInsets = insets;
    setNeedsLayout();
}

void LDTableViewCell::setBackgroundInsets(const DwEdgeInsets& insets) {
    if (insets == _backgroundInsets)
        return;
    _backgroundInsets = insets;
    setNeedsLayout();
}

void LDTableViewCell::setLeaveAccessorySpace(bool leave) {
    _leaveAccessorySpace = leave;
    setNeedsLayout();
}

void LDTableViewCell::layoutSubviews() {
    SysTableViewCell::layoutSubviews();
    // Relies on the host's layout having just set the full frame. Without that call first, the
    // insets would be taken off again at every pass and the content would shrink.
    contentView()->setFrame(insetFrame(contentView()->frame(), _contentInsets));
    if (_contents) {
        DwRect area = contentView()->bounds();
        // Applies only when the cell has neither an accessory view nor an accessory type: contents
        // 300 wide then become 280.
        if (!accessoryView() && accessoryType() == SysTableViewCellAccessoryType::none && _leaveAccessorySpace)
            area.size.width -= accessorySpace;
        _contents->setFrame(area);
    }
    for (const Ref<SysView>& background : {backgroundView(), selectedBackgroundView()})
        if (background)
            background->setFrame(insetFrame(background->frame(), _backgroundInsets));
}

void LDTableViewCell::setAccessoryType(SysTableViewCellAccessoryType type) {
    switch (type) {
    // Drops the kept chevron too, so the next `disclosureIndicator` makes a new one with the theme
    // of that time.
    case SysTableViewCellAccessoryType::none:
        setAccessoryView(nullptr);
        _disclosureIndicator = nullptr;
        SysTableViewCell::setAccessoryType(type);
        break;
    case SysTableViewCellAccessoryType::disclosureIndicator:
        // Repeated calls keep the same chevron. One made without a theme has no image until
        // `setTheme` supplies it.
        if (!_disclosureIndicator)
            _disclosureIndicator =
                make<SysImageView>(_theme ? _theme->image(LDThemeImage::tableCellDisclosureIndicatorImage) : nullptr);
        setAccessoryView(_disclosureIndicator);
        break;
    default:
        SysTableViewCell::setAccessoryType(type);
        break;
    }
}

void LDTableViewCell::prepareForReuse() {
    SysTableViewCell::prepareForReuse();
    // The contents stay installed and are only asked to reset themselves; views of other kinds are
    // left alone.
    if (auto contents = std::dynamic_pointer_cast<LDTableViewCellContents>(_contents))
        contents->prepareForReuse();
}

// Highlighting and selection

bool LDTableViewCell::isSelectable() const {
    // The normal background is hidden only when both hold, so that there is a selected background
    // to take its place.
    return selectionStyle() != SysTableViewCellSelectionStyle::none && selectedBackgroundView();
}

void LDTableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    if (backgroundView())
        backgroundView()->setHidden(highlighted && isSelectable());
    SysTableViewCell::setHighlightedAnimated(highlighted, animated);
    // The flag goes down during the walk because the walk reaches this cell too. With rows 0 to 2
    // on screen and row 1 highlighted, row 1 gets the call a second time and must not start
    // another walk.
    if (_groupHighlightEnabled) {
        _groupHighlightEnabled = false;
        setGroupSelectedOrHighlighted(highlighted, true, animated);
        _groupHighlightEnabled = true;
    }
}

void LDTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    SysTableViewCell::setSelectedAnimated(selected, animated);
    // When `selected` is false the background is shown again, whatever `isSelectable` says.
    if (backgroundView())
        backgroundView()->setHidden(selected && isSelectable());
    if (_groupHighlightEnabled) {
        _groupHighlightEnabled = false;
        setGroupSelectedOrHighlighted(selected, false, animated);
        _groupHighlightEnabled = true;
    }
}

void LDTableViewCell::setGroupSelectedOrHighlighted(bool on, bool isHighlight, bool animated) {
    // The table must be the direct superview; a cell held by another view logs an error and
    // changes no other row.
    auto table = std::dynamic_pointer_cast<SysTableView>(superview());
    if (!table) {
        LD_LOG(LDLogBitError,
               "Attempted to use group highlighting in a place other than inside a tableview for cell: %@",
               description());
        return;
    }
    std::optional<SysIndexPath> path = table->indexPathForCell(self<SysTableViewCell>());
    // A cell the table has no row for has no section to spread to.
    if (!path)
        return;
    std::size_t section = path->section();
    std::size_t rows = table->numberOfRowsInSection(section);
    for (std::size_t row = 0; row < rows; ++row) {
        // Rows that are not on screen have no cell and are left alone.
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(
            table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, section)));
        if (!cell)
            continue;
        // Without this each cell would walk the section in turn, and the calls would never end.
        cell->setGroupHighlightEnabled(false);
        if (isHighlight)
            cell->setHighlightedAnimated(on, animated);
        else
            cell->setSelectedAnimated(on, animated);
        cell->setGroupHighlightEnabled(true);
    }
}

std::string LDTableViewCell::description() const {
    // Adds, for example, ` - grouped:1` to the host's text; the error log above prints the result.
    return SysFormat("%@ - grouped:%d", SysTableViewCell::description(), int(_grouped));
}

} // namespace ludora
