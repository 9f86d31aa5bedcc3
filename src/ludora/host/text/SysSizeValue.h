#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

namespace ludora {

/// A size as an object, for where values of any type are kept (attributes of text, for one).
class SysSizeValue : public SysObject {
public:
    explicit SysSizeValue(DwSize size)
        : _size(size) {}

    DwSize sizeValue() const { return _size; }

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return _size.description(); }

private:
    DwSize _size;
};

} // namespace ludora
