/*
 * Chooses which of two pictures the layer shows. The setters ignore an unchanged value and
 * otherwise go through show(), which gives the layer the highlighted picture when highlighted and
 * one is set, else the normal one.
 */
#include "ludora/host/ui/SysImageView.h"

#include "ludora/host/draw/SysImage.h"

namespace ludora {

SysImageView::SysImageView()
    : SysImageView(DwRect{}) {}

SysImageView::SysImageView(const DwRect& frame)
    : SysView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// The size is read before the picture is moved into its member, as the delegated constructor runs
// first.
SysImageView::SysImageView(Ref<SysImage> image)
    : SysImageView(image ? DwRect{0, 0, image->size().width, image->size().height} : DwRect{}) {
    _image = std::move(image);
    show();
}

void SysImageView::setImage(Ref<SysImage> image) {
    if (image == _image)
        return;
    _image = std::move(image);
    show();
}

void SysImageView::setHighlightedImage(Ref<SysImage> image) {
    if (image == _highlightedImage)
        return;
    _highlightedImage = std::move(image);
    show();
}

void SysImageView::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    show();
}

void SysImageView::show() {
    // The layer draws the picture by the content mode, so the view keeps no drawing of its own.
    layer().setContents(_highlighted && _highlightedImage ? _highlightedImage : _image);
}

DwSize SysImageView::sizeThatFits(DwSize size) const {
    // Makes the same choice as show(), so the size matches the picture on screen.
    if (const Ref<SysImage>& shown = _highlighted && _highlightedImage ? _highlightedImage : _image)
        return shown->size();
    return SysView::sizeThatFits(size);
}

} // namespace ludora
