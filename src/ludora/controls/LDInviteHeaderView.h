#pragma once

#include "ludora/controls/LDDisplayFont.h"
#include "ludora/controls/LDRotatedIconView.h"
#include "ludora/look/theme/LDUITheme.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ludora {

/// The head of an invite screen: the running game's icon, tilted and standing 20 points out past the
/// right edge, over a wide outline, and the game's name in upper case in the display face. The face
/// stays registered while the view lives.
class LDInviteHeaderView : public SysView {
public:
    explicit LDInviteHeaderView(const DwRect& frame = {});
    void didConstruct() override;

    /// Where the outline, the font and the text colour come from; set by the caller.
    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    /// Taken from the theme when first drawn, and kept.
    const Ref<SysImage>& outlineImage() const { return _outlineImage; }
    void setOutlineImage(Ref<SysImage> image) { _outlineImage = std::move(image); }
    /// The display face's file, when the library's bundle has one.
    const std::optional<std::filesystem::path>& fontURL() const { return _fontURL; }
    void setFontURL(std::optional<std::filesystem::path> url) { _fontURL = std::move(url); }
    const std::string& title() const { return _title; }
    /// Asks for drawing when it changes.
    void setTitle(std::string title);
    /// The running game's icon; none when the application has no icon.
    const Ref<LDRotatedIconView>& iconView() const { return _iconView; }

    /// The running game's name, else the application's, else "untitled", in upper case.
    void updateTitle();

    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;

private:
    LDDisplayFontHold _fontHold;
    Ref<LDUITheme> _theme;
    Ref<SysImage> _outlineImage;
    std::optional<std::filesystem::path> _fontURL;
    std::string _title;
    Ref<LDRotatedIconView> _iconView;
};

} // namespace ludora
