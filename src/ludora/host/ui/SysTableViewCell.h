#pragma once

#include "ludora/host/ui/SysView.h"

#include <string>

namespace ludora {

class SysLabel;
class SysImageView;
class SysTableView;

/// The default style has one text; the subtitle style a second, smaller one below it.
enum class SysTableViewCellStyle { defaultStyle = 0, subtitle = 3 };
enum class SysTableViewCellAccessoryType {
    none = 0,
    disclosureIndicator = 1,
    detailDisclosureButton = 2,
    checkmark = 3
};
enum class SysTableViewCellSelectionStyle { none = 0, blue = 1, gray = 2 };
/// Where a row of a grouped table lies within its section.
enum class SysTableViewCellSectionLocation { unset = 0, middle = 1, top = 2, bottom = 3, alone = 4 };

/// One row of a table. What it shows goes into `contentView`; the accessory sits at the right.
/// Its background views lie at the back of it: `backgroundView`, and `selectedBackgroundView`,
/// which shows while the cell is highlighted or selected. Each layout pass puts the content view
/// and both backgrounds back in their places, so a subclass adjusts them after the cell's layout.
class SysTableViewCell : public SysView {
public:
    SysTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier);
    ~SysTableViewCell() override;
    void didConstruct() override;

    SysTableViewCellStyle cellStyle() const { return _cellStyle; }
    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const Ref<SysView>& contentView() const { return _contentView; }
    /// The main text, made on first use.
    Ref<SysLabel> textLabel();
    /// The second text of the subtitle style; none in the default style.
    Ref<SysLabel> detailTextLabel();
    /// A picture left of the texts, made on first use.
    Ref<SysImageView> imageView();

    SysTableViewCellAccessoryType accessoryType() const { return _accessoryType; }
    virtual void setAccessoryType(SysTableViewCellAccessoryType type);
    /// Shown at the right instead of the accessory type's own mark.
    const Ref<SysView>& accessoryView() const { return _accessoryView; }
    void setAccessoryView(Ref<SysView> view);

    SysTableViewCellSelectionStyle selectionStyle() const { return _selectionStyle; }
    virtual void setSelectionStyle(SysTableViewCellSelectionStyle style);

    const Ref<SysView>& backgroundView() const { return _backgroundView; }
    virtual void setBackgroundView(Ref<SysView> view);
    /// None unless set: the cell then shows a selection colour of its own, unless its selection style is none.
    const Ref<SysView>& selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(Ref<SysView> view) { setSelectedBackgroundViewAnimated(std::move(view), false); }
    virtual void setSelectedBackgroundViewAnimated(Ref<SysView> view, bool animated);

    /// Set by a grouped table before the cell shows.
    SysTableViewCellSectionLocation sectionLocation() const { return _sectionLocation; }
    void setSectionLocation(SysTableViewCellSectionLocation location) { setSectionLocationAnimated(location, false); }
    virtual void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated);

    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) { setHighlightedAnimated(highlighted, false); }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    bool isSelected() const { return _selected; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);

    /// Called when the table hands the cell out again from its pool.
    virtual void prepareForReuse() {}
    /// Marks the labels, images and controls inside `view` highlighted or not, to any depth.
    virtual void _updateHighlightColorsForViewHighlighted(const Ref<SysView>& view, bool highlighted);

    void layoutSubviews() override;
    /// Out of any view, the table that last showed the cell: a touch that began on it before the
    /// table let it go still ends in the table.
    Ref<SysResponder> nextResponder() const override;
    std::string description() const override;

protected:
    /// The walk behind `_updateHighlightColorsForViewHighlighted`, for subclasses that choose the views.
    static void highlightViewsInView(const Ref<SysView>& view, bool highlighted);

private:
    friend class SysTableView;
    /// What the table tells a cell about itself before it shows.
    void _setTableLook(bool grouped, bool separator);
    void updateSelectionLook(bool animated);
    void updateOwnBackground();
    Ref<SysView> shownSelectedBackground();
    void insertBackground(const Ref<SysView>& view, bool selected);
    void layoutTexts(const DwRect& area);

    SysTableViewCellStyle _cellStyle;
    std::string _reuseIdentifier;
    Ref<SysView> _contentView;
    Ref<SysLabel> _textLabel, _detailTextLabel;
    Ref<SysImageView> _imageView;
    SysTableViewCellAccessoryType _accessoryType = SysTableViewCellAccessoryType::none;
    Ref<SysView> _accessoryView;
    /// The mark drawn for the accessory type when there is no accessory view.
    Ref<SysView> _accessoryMark;
    SysTableViewCellSelectionStyle _selectionStyle = SysTableViewCellSelectionStyle::blue;
    Ref<SysView> _backgroundView, _selectedBackgroundView;
    /// The cell's own selection colour, used while no selected background is set.
    Ref<SysView> _ownSelectedBackground;
    SysTableViewCellSectionLocation _sectionLocation = SysTableViewCellSectionLocation::unset;
    bool _highlighted = false, _selected = false;
    bool _grouped = false, _separator = false;
    /// Set once a table has said how its rows look.
    bool _tableLookKnown = false;
    WeakRef<SysTableView> _table;
};

} // namespace ludora
