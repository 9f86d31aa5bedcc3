/*
 * Cleans paragraph settings once, in the constructor, so that line height, equality, hashing and
 * the description can all use them without checking again.
 */
#include "ludora/host/text/TyParagraphStyle.h"

#include "ludora/host/base/SysFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ludora {

namespace {

// NaN, infinities and negative values all become 0, which for a line height means no limit.
double nonNegative(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

TyParagraphStyle::TyParagraphStyle(Settings settings)
    : _settings(settings) {
    // An enum can hold a number outside its list through a cast, so unknown values fall back to
    // the defaults.
    if (int(_settings.alignment) < 0 || int(_settings.alignment) > 4)
        _settings.alignment = TyTextAlignment::natural;
    if (int(_settings.lineBreakMode) < 0 || int(_settings.lineBreakMode) > 5)
        _settings.lineBreakMode = TyLineBreakMode::wordWrap;
    _settings.minimumLineHeight = nonNegative(_settings.minimumLineHeight);
    _settings.maximumLineHeight = nonNegative(_settings.maximumLineHeight);
    // Unlike the heights, a negative spacing is kept; only a value that is not finite is dropped.
    _settings.lineSpacing = std::isfinite(_settings.lineSpacing) ? _settings.lineSpacing : 0;
}

// The maximum is applied last and so wins over the minimum: with a minimum of 20 and a maximum of
// 16, a natural 12 is raised to 20 and then cut to 16.
double TyParagraphStyle::lineHeightFor(double natural) const {
    double height = std::max(natural, _settings.minimumLineHeight);
    if (_settings.maximumLineHeight > 0)
        height = std::min(height, _settings.maximumLineHeight);
    return height;
}

bool TyParagraphStyle::isEqual(const SysObject& other) const {
    auto* style = dynamic_cast<const TyParagraphStyle*>(&other);
    return style && style->_settings == _settings;
}

// Covers the same five settings that isEqual compares, so equal styles hash alike. A field added
// to Settings joins equality by itself but must be added here by hand.
std::size_t TyParagraphStyle::hash() const {
    auto h = std::hash<double>();
    return std::size_t(_settings.alignment) ^ (std::size_t(_settings.lineBreakMode) << 4) ^
           (h(_settings.minimumLineHeight) << 1) ^ (h(_settings.maximumLineHeight) << 2) ^
           (h(_settings.lineSpacing) << 3);
}

std::string TyParagraphStyle::description() const {
    return SysFormat("<TyParagraphStyle alignment %d, break %d, line height %g-%g, spacing %g>",
                     int(_settings.alignment), int(_settings.lineBreakMode), _settings.minimumLineHeight,
                     _settings.maximumLineHeight, _settings.lineSpacing);
}

} // namespace ludora
