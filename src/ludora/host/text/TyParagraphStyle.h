#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

/// Alignment of lines within the layout's width.
enum class TyTextAlignment {
    left = 0,
    right = 1,
    centered = 2,
    justified = 3,
    natural = 4, ///< left for left-to-right text, right for right-to-left
};

/// How lines break and where text that does not fit is cut.
enum class TyLineBreakMode {
    wordWrap = 0,
    charWrap = 1,
    clip = 2,           ///< one line a paragraph, cut at the edge
    truncateHead = 3,   ///< one line a paragraph, "…" at the start
    truncateTail = 4,   ///< one line a paragraph, "…" at the end
    truncateMiddle = 5, ///< one line a paragraph, "…" in the middle
};

/// Whether a break mode gives one line a paragraph.
constexpr bool TyIsSingleLineMode(TyLineBreakMode mode) {
    return mode >= TyLineBreakMode::clip;
}

/// How the paragraphs of attributed text are set. Immutable; any thread. A line height of 0
/// sets no limit.
class TyParagraphStyle : public SysObject {
public:
    struct Settings {
        TyTextAlignment alignment = TyTextAlignment::natural;
        TyLineBreakMode lineBreakMode = TyLineBreakMode::wordWrap;
        double minimumLineHeight = 0;
        double maximumLineHeight = 0;
        /// Extra space between one line's bottom and the next one's top.
        double lineSpacing = 0;
        bool operator==(const Settings&) const = default;
    };

    TyParagraphStyle() = default;
    explicit TyParagraphStyle(Settings settings);

    const Settings& settings() const { return _settings; }
    TyTextAlignment alignment() const { return _settings.alignment; }
    TyLineBreakMode lineBreakMode() const { return _settings.lineBreakMode; }
    double minimumLineHeight() const { return _settings.minimumLineHeight; }
    double maximumLineHeight() const { return _settings.maximumLineHeight; }
    double lineSpacing() const { return _settings.lineSpacing; }

    /// A line of `natural` height (ascent + descent + leading) as tall as this style makes it.
    double lineHeightFor(double natural) const;

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Settings _settings;
};

} // namespace ludora
