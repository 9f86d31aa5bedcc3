#pragma once

#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>

namespace ludora {

class SysColor;

/// Outlines a region while debugging: a clear view that frames and lightly fills its bounds in a colour
/// and writes a small caption in it.
class LDDebugHighlightView : public SysView {
public:
    LDDebugHighlightView();
    explicit LDDebugHighlightView(const DwRect& frame);

    const Ref<SysColor>& color() const { return _color; }
    void setColor(Ref<SysColor> color);
    const std::optional<std::string>& caption() const { return _caption; }
    void setCaption(std::optional<std::string> caption);

    void drawRect(const DwRect& rect) override;

private:
    Ref<SysColor> _color;
    std::optional<std::string> _caption;
};

} // namespace ludora
