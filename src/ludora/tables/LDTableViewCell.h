#pragma once

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <string>

namespace ludora {

class LDUITheme;
class SysImageView;

/// A row of the library's tables: one contents view (a view adopting `LDTableViewCellContents`) over
/// the theme's cell backgrounds, with the contents and the backgrounds inset separately, optional room
/// kept free at the right for an accessory, and the theme's chevron in place of the host's disclosure
/// mark. The backgrounds are made again whenever the theme, the background style or the selection
/// style changes.
class LDTableViewCell : public SysTableViewCell {
public:
    /// A cell of a table of `tableStyle`; it draws with the shared theme once made.
    LDTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier,
                    SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                    LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell);
    /// A default-style cell.
    explicit LDTableViewCell(std::string reuseIdentifier, SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                             LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell);
    void didConstruct() override;

    /// The one view shown, filling the content view.
    const Ref<SysView>& contents() const { return _contents; }
    virtual void setContents(Ref<SysView> contents);

    /// How far the content view is inset from where the host lays it out.
    const DwEdgeInsets& contentInsets() const { return _contentInsets; }
    /// Lays out again when a value changed.
    void setContentsInset(const DwEdgeInsets& insets);
    /// Only stores; the next layout uses it.
    void setContentInsets(const DwEdgeInsets& insets) { _contentInsets = insets; }
    /// How far both background views are inset; lays out again when a value changed.
    const DwEdgeInsets& backgroundInsets() const { return _backgroundInsets; }
    void setBackgroundInsets(const DwEdgeInsets& insets);

    const Ref<LDUITheme>& theme() const { return _theme; }
    virtual void setTheme(Ref<LDUITheme> theme);
    LDCellBackgroundStyle backgroundStyle() const { return _backgroundStyle; }
    virtual void setBackgroundStyle(LDCellBackgroundStyle style);

    /// Highlighting or selecting the cell does the same to every cell of its section on screen.
    bool groupHighlightEnabled() const { return _groupHighlightEnabled; }
    void setGroupHighlightEnabled(bool enabled) { _groupHighlightEnabled = enabled; }
    /// Made for a grouped table; fixed when the cell is made.
    bool isGroupedTableView() const { return _grouped; }
    /// Without an accessory the contents still leave 20 points free at the right.
    bool leaveAccessorySpace() const { return _leaveAccessorySpace; }
    void setLeaveAccessorySpace(bool leave);

    /// A selection style other than none, and a selected background to show.
    bool isSelectable() const;
    /// Highlights (or selects) every cell on screen of the cell's section; only inside a table view.
    void setGroupSelectedOrHighlighted(bool on, bool isHighlight, bool animated);

    /// Builds and installs the themed backgrounds; nothing without a theme.
    virtual void configureBackgroundView();

    /// None drops the accessory view; the disclosure indicator shows the theme's chevron as the accessory
    /// view and leaves the host's type at none; other types are the host's.
    void setAccessoryType(SysTableViewCellAccessoryType type) override;
    void setSelectionStyle(SysTableViewCellSelectionStyle style) override;
    void setBackgroundView(Ref<SysView> view) override;
    void setSelectedBackgroundViewAnimated(Ref<SysView> view, bool animated) override;
    /// A grouped cell hands the location on to its backgrounds.
    void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;
    /// The contents reset themselves; contents, insets and theme stay.
    void prepareForReuse() override;
    void layoutSubviews() override;
    std::string description() const override;

protected:
    /// Gives the background style to a background and installs it (as the selected one when `selected`).
    void installBackground(const Ref<LDCellBackgroundView>& view, bool selected);
    /// The background views as the theme's kind; none when another kind is installed.
    Ref<LDCellBackgroundView> themedBackgroundView() const;
    Ref<LDCellBackgroundView> themedSelectedBackgroundView() const;

private:
    void tellLocation(const Ref<SysView>& view, bool animated) const;

    Ref<SysView> _contents;
    Ref<SysImageView> _disclosureIndicator;
    Ref<LDUITheme> _theme;
    bool _grouped;
    bool _leaveAccessorySpace = false;
    DwEdgeInsets _contentInsets, _backgroundInsets;
    LDCellBackgroundStyle _backgroundStyle;
    bool _groupHighlightEnabled = false;
};

} // namespace ludora
