#pragma once

#include "ludora/host/ui/SysControl.h"

#include <map>
#include <optional>
#include <string>

namespace ludora {

class SysColor;
class SysImage;
class SysImageView;
class SysLabel;

enum class SysButtonType { custom = 0, roundedRect = 1 };

/// A control with a title, an image and a background picture for each state. What is not set for
/// the current state is taken from the normal state (0). The title and image sit side by side,
/// as a group, inside the content rectangle (the bounds less the content insets), each within its
/// own insets.
class SysButton : public SysControl {
public:
    SysButton();
    explicit SysButton(const DwRect& frame);
    static Ref<SysButton> buttonWithType(SysButtonType type);
    /// Custom (0) unless made otherwise; subclasses answer their own. A rounded-rectangle button
    /// draws a white rounded body with a blue title.
    virtual SysButtonType buttonType() const { return _type; }

    void setTitleForState(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColorForState(Ref<SysColor> color, unsigned state);
    Ref<SysColor> titleColorForState(unsigned state) const;
    void setTitleShadowColorForState(Ref<SysColor> color, unsigned state);
    Ref<SysColor> titleShadowColorForState(unsigned state) const;
    void setImageForState(Ref<SysImage> image, unsigned state);
    Ref<SysImage> imageForState(unsigned state) const;
    void setBackgroundImageForState(Ref<SysImage> image, unsigned state);
    Ref<SysImage> backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    Ref<SysColor> currentTitleColor() const { return titleColorForState(state()); }
    Ref<SysColor> currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    Ref<SysImage> currentImage() const { return imageForState(state()); }
    Ref<SysImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

    /// The title's shadow falls the other way while highlighted.
    bool reversesTitleShadowWhenHighlighted() const { return _reversesShadow; }
    void setReversesTitleShadowWhenHighlighted(bool reverses);
    /// A picture taken from the normal state is darkened while highlighted (on by default).
    bool adjustsImageWhenHighlighted() const { return _adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    /// A picture taken from the normal state is faded while disabled (on by default).
    bool adjustsImageWhenDisabled() const { return _adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    const DwEdgeInsets& contentEdgeInsets() const { return _contentInsets; }
    void setContentEdgeInsets(const DwEdgeInsets& insets);
    const DwEdgeInsets& titleEdgeInsets() const { return _titleInsets; }
    void setTitleEdgeInsets(const DwEdgeInsets& insets);
    const DwEdgeInsets& imageEdgeInsets() const { return _imageInsets; }
    void setImageEdgeInsets(const DwEdgeInsets& insets);

    /// The label that shows the title: its font, shadow offset and fitting are the caller's to set;
    /// its text and colours follow the state.
    const Ref<SysLabel>& titleLabel() const { return _titleLabel; }
    const Ref<SysImageView>& imageView() const { return _imageView; }

    virtual DwRect backgroundRectForBounds(const DwRect& bounds) const;
    virtual DwRect contentRectForBounds(const DwRect& bounds) const;
    virtual DwRect titleRectForContentRect(const DwRect& contentRect) const;
    virtual DwRect imageRectForContentRect(const DwRect& contentRect) const;

    /// The title and image with their insets, at least the background picture's size.
    DwSize sizeThatFits(DwSize size) const override;
    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;

    std::string accessibilityLabel() const override;
    bool isAccessibilityElement() const override { return true; }
    unsigned accessibilityTraits() const override {
        return SysControl::accessibilityTraits() | SysAccessibilityTraitButton;
    }

    void didConstruct() override;

protected:
    /// The background picture for `state`, asked again whenever the state or the size changes.
    /// `*usesBackgroundForNormalState` is false on entry; the default sets it when it falls back to
    /// the normal state's picture, which is then darkened while highlighted. An override may leave
    /// it alone.
    virtual Ref<SysImage> _backgroundForStateUsesBackgroundForNormalState(unsigned state,
                                                                          bool* usesBackgroundForNormalState);
    void stateDidChange() override;

private:
    struct Content {
        std::optional<std::string> title;
        Ref<SysColor> titleColor, shadowColor;
        Ref<SysImage> image, background;
    };
    template <class T> T lookUp(T Content::*field, unsigned state) const;
    void contentChanged();
    DwSize titleSize() const;
    DwSize imageSize() const;
    /// Where the title and image group starts within `area`, by the horizontal alignment.
    double groupX(const DwRect& area, double width) const;
    double placeY(const DwRect& area, double height) const;

    SysButtonType _type = SysButtonType::custom;
    std::map<unsigned, Content> _content;
    bool _reversesShadow = false;
    bool _shadowReversed = false;
    bool _adjustsWhenHighlighted = true;
    bool _adjustsWhenDisabled = true;
    DwEdgeInsets _contentInsets, _titleInsets, _imageInsets;
    Ref<SysImageView> _backgroundView;
    Ref<SysImageView> _imageView;
    Ref<SysLabel> _titleLabel;
};

} // namespace ludora
