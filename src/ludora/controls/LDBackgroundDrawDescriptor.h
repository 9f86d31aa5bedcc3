#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <string>

namespace ludora {

class SysImage;

/// What a cell background keeps for each of the cells it shows side by side: the border art, how
/// far that border is inset, and where the cell lies in its group of rows.
class LDBackgroundDrawDescriptor : public SysObject {
public:
    const Ref<SysImage>& borderImage() const { return _borderImage; }
    void setBorderImage(Ref<SysImage> image) { _borderImage = std::move(image); }
    const DwEdgeInsets& borderInsets() const { return _borderInsets; }
    void setBorderInsets(const DwEdgeInsets& insets) { _borderInsets = insets; }
    SysTableViewCellSectionLocation sectionLocation() const { return _sectionLocation; }
    void setSectionLocation(SysTableViewCellSectionLocation location) { _sectionLocation = location; }
    /// Draw the rounded outline of a grouped table instead of an image.
    bool drawOutline() const { return _drawOutline; }
    void setDrawOutline(bool draw) { _drawOutline = draw; }

    /// "location insets image".
    std::string description() const override;

private:
    Ref<SysImage> _borderImage;
    DwEdgeInsets _borderInsets;
    SysTableViewCellSectionLocation _sectionLocation = SysTableViewCellSectionLocation::unset;
    bool _drawOutline = false;
};

} // namespace ludora
