#include "ludora/controls/LDImageCellContents.h"

#include "ludora/host/draw/SysImage.h"

namespace ludora {

void LDImageCellContents::setImage(Ref<SysImage> image) {
    if (image == _image)
        return;
    _image = std::move(image);
    setNeedsDisplay();
}

void LDImageCellContents::setImageInsets(const DwEdgeInsets& insets) {
    _imageInsets = insets;
    setNeedsDisplay();
}

void LDImageCellContents::setImageSize(DwSize size) {
    _imageSize = size;
    setNeedsDisplay();
}

void LDImageCellContents::prepareForReuse() {
    _image = nullptr;
    _representedObject = nullptr;
    setNeedsDisplay();
}

} // namespace ludora
