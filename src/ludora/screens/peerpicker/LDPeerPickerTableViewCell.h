#pragma once

#include "ludora/host/ui/SysTableViewCell.h"

namespace ludora {

class SysImage;

/// A row of the peer table: it draws a divider at its bottom, and at its top as well when asked (the first row).
class LDPeerPickerTableViewCell : public SysTableViewCell {
public:
    LDPeerPickerTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier);
    void didConstruct() override;

    bool topSeparator() const { return _topSeparator; }
    /// Redraws only when the value changes.
    void setTopSeparator(bool topSeparator);

    void drawRect(const DwRect& rect) override;

    /// The divider picture, loaded once; none when the bundle lacks it.
    static const Ref<SysImage>& dividerImage();
    /// The divider's height; 0 without the picture.
    static double separatorHeight();

private:
    bool _topSeparator = false;
};

} // namespace ludora
