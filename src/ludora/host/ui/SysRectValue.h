#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

namespace ludora {

/// A rectangle as an object, for the user information of notices.
class SysRectValue : public SysObject {
public:
    explicit SysRectValue(const DwRect& rect)
        : _rect(rect) {}

    const DwRect& rectValue() const { return _rect; }

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return _rect.description(); }

private:
    DwRect _rect;
};

} // namespace ludora
