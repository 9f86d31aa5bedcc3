#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

class SysImage;

/// The contents of a table cell that holds a picture with the space around it and the box it fills, and
/// the model object the row shows. Subclasses draw it.
class LDImageCellContents : public SysView, public LDTableViewCellContents {
public:
    using SysView::SysView;

    const Ref<SysImage>& image() const { return _image; }
    void setImage(Ref<SysImage> image);
    const DwEdgeInsets& imageInsets() const { return _imageInsets; }
    void setImageInsets(const DwEdgeInsets& insets);
    /// The picture's box; a side below 0.1 takes the picture's own.
    DwSize imageSize() const { return _imageSize; }
    void setImageSize(DwSize size);
    /// The model object the row shows, as sections set it; a picture that arrives late is shown only
    /// while it still is the one it was loaded for.
    const Ref<SysObject>& representedObject() const { return _representedObject; }
    void setRepresentedObject(Ref<SysObject> object) { _representedObject = std::move(object); }

    Ref<LDUITheme> theme() const override { return _theme; }
    void setTheme(Ref<LDUITheme> theme) override { _theme = std::move(theme); }
    /// Drops the picture and the represented object.
    void prepareForReuse() override;
    /// 44 in every orientation.
    std::optional<double> preferredHeightForOrientation(int orientation) const override { return 44.0; }

private:
    Ref<LDUITheme> _theme;
    Ref<SysImage> _image;
    DwEdgeInsets _imageInsets;
    DwSize _imageSize;
    Ref<SysObject> _representedObject;
};

} // namespace ludora
