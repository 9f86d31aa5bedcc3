#pragma once

#include "ludora/host/ui/SysControl.h"

#include <cstdint>

namespace ludora {

class LDUITheme;
class SysColor;
class SysImage;
class SysLabel;

/// What an invite button offers.
enum class LDInviteButtonStyle : std::int32_t { invite = 0, uninviteNow = 1, remove = 2 };

/// A pill button drawn from the theme with a title label of its own: the invite button of a friend's
/// row, its "uninvite now" confirmation, and the remove button of a row being deleted. Any style
/// value other than those three looks as `invite`.
class LDInviteButton : public SysControl {
public:
    explicit LDInviteButton(Ref<LDUITheme> theme);

    /// Takes the pictures, colours, font and insets of the style, and ends any highlight.
    void setButtonStyle(LDInviteButtonStyle style);
    LDInviteButtonStyle buttonStyle() const { return _buttonStyle; }

    /// Switches the title colour; the title's shadow colour stays.
    void setHighlighted(bool highlighted) override;

    void setNormalImage(Ref<SysImage> image);
    const Ref<SysImage>& normalImage() const { return _normalImage; }
    void setHighlightImage(Ref<SysImage> image);
    const Ref<SysImage>& highlightImage() const { return _highlightImage; }
    void setNormalTitleColor(Ref<SysColor> color);
    const Ref<SysColor>& normalTitleColor() const { return _normalTitleColor; }
    void setNormalTitleShadowColor(Ref<SysColor> color);
    const Ref<SysColor>& normalTitleShadowColor() const { return _normalTitleShadowColor; }
    void setHighlightTitleColor(Ref<SysColor> color);
    const Ref<SysColor>& highlightTitleColor() const { return _highlightTitleColor; }
    void setHighlightTitleShadowColor(Ref<SysColor> color);
    const Ref<SysColor>& highlightTitleShadowColor() const { return _highlightTitleShadowColor; }

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    const Ref<SysLabel>& titleLabel() const { return _titleLabel; }
    void setTitleLabel(Ref<SysLabel> label) { _titleLabel = std::move(label); }
    /// Where the title label sits inside the bounds; takes effect at the next layout.
    const DwEdgeInsets& titleEdgeInsets() const { return _titleEdgeInsets; }
    void setTitleEdgeInsets(const DwEdgeInsets& insets) { _titleEdgeInsets = insets; }
    /// How far outside its frame a touch still belongs to the button, for the views that route touches
    /// to it.
    float mostlyInsideInset() const { return _mostlyInsideInset; }
    void setMostlyInsideInset(float inset) { _mostlyInsideInset = inset; }
    /// Darken the normal picture while highlighted.
    bool adjustsImageWhenHighlighted() const { return _adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { _adjustsImageWhenHighlighted = adjusts; }
    /// The model object of the button's row.
    const Ref<SysObject>& representedObject() const { return _representedObject; }
    void setRepresentedObject(Ref<SysObject> object) { _representedObject = std::move(object); }

    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;
    /// The title's width with its insets, from 60 to 120; 24 high, 25 for `remove`.
    DwSize sizeThatFits(DwSize size) const override;

    bool isAccessibilityElement() const override { return true; }
    std::string accessibilityLabel() const override;
    unsigned accessibilityTraits() const override {
        return SysControl::accessibilityTraits() | SysAccessibilityTraitButton;
    }

    void didConstruct() override;

private:
    /// The title colour or shadow of the state the button is in, when set.
    void applyTitleColors();

    Ref<LDUITheme> _theme;
    LDInviteButtonStyle _buttonStyle = LDInviteButtonStyle::invite;
    Ref<SysLabel> _titleLabel;
    Ref<SysImage> _normalImage, _highlightImage;
    Ref<SysColor> _normalTitleColor, _normalTitleShadowColor;
    Ref<SysColor> _highlightTitleColor, _highlightTitleShadowColor;
    DwEdgeInsets _titleEdgeInsets;
    float _mostlyInsideInset = 20;
    bool _adjustsImageWhenHighlighted = false;
    Ref<SysObject> _representedObject;
};

} // namespace ludora
