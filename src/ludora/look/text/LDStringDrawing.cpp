/*
 * Measures and draws attributed strings through renderers kept in a small cache keyed by the
 * string's content. Measuring leaves its result in the renderer's bounds, where later measuring
 * finds it and drawing compares it with the room it is given. A string with several truncation
 * clusters is split when drawn, and each part goes through the same measuring and drawing
 * functions with a renderer of its own. Because equal strings share a renderer, settings changed
 * on it outlast the call unless they are put back.
 */
#include "ludora/look/text/LDStringDrawing.h"

#include "ludora/host/base/SysCache.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/look/text/LDStringAttributes.h"

#include <cmath>
#include <limits>

namespace ludora {

namespace {

// The largest finite float, so that it stays finite when narrowed to float.
constexpr double noLimit = double(std::numeric_limits<float>::max());

SysCache& rendererCache() {
    static auto* cache = [] {
        auto* made = new SysCache("LDTypelineRenderer");
        made->setCountLimit(32);
        return made;
    }();
    return *cache;
}

Ref<LDTypelineRenderer> cachedOrNew(const Ref<SysAttributedString>& string) {
    if (Ref<LDTypelineRenderer> renderer = _ldRenderer(string))
        return renderer;
    return _ldInstantiateTypelineRenderer(string);
}

/// The stretches of one truncation symbol (or of none) as the string stores them.
std::vector<TyRange> truncationStretches(const SysAttributedString& string) {
    std::vector<TyRange> stretches;
    string.enumerateAttributeInRange(LDStringAttributeTruncationSymbol, {0, string.length()},
                                     [&](const SysValue&, TyRange range, bool&) { stretches.push_back(range); });
    return stretches;
}

} // namespace

Ref<LDTypelineRenderer> _ldRenderer(const Ref<SysAttributedString>& string) {
    if (!string)
        return nullptr;
    // The key is a copy, so later changes to a mutable string cannot alter an entry already in the
    // cache.
    return rendererCache().objectForKey<LDTypelineRenderer>(Ref<SysObject>(string->copy()));
}

void _ldSetRenderer(const Ref<SysAttributedString>& string, const Ref<LDTypelineRenderer>& renderer) {
    if (string)
        rendererCache().setObjectForKey(renderer, Ref<SysObject>(string->copy()));
}

Ref<LDTypelineRenderer> _ldInstantiateTypelineRenderer(const Ref<SysAttributedString>& string) {
    auto renderer = make<LDTypelineRenderer>();
    renderer->setAttributedText(string);
    renderer->setBaselineAdjustment(1);
    int symbols = 0;
    if (string) {
        // Stretches without a symbol are visited too but not counted, and the walk stops at the
        // second symbol. A string with a symbol, a plain stretch and another symbol counts 2 and
        // has clusters; one with a single symbol does not.
        string->enumerateAttributeInRange(LDStringAttributeTruncationSymbol, {0, string->length()},
                                          [&](const SysValue& value, TyRange, bool& stop) {
                                              symbols += !value.isNull();
                                              stop = symbols > 1;
                                          });
    }
    renderer->setHasTruncationClusters(symbols >= 2);
    // Does nothing for a null string: the caller still gets a renderer, but it is not cached.
    _ldSetRenderer(string, renderer);
    return renderer;
}

DwSize _ldSize(const Ref<SysAttributedString>& string) {
    return _ldSizeWithConstraints(string, {noLimit, noLimit});
}

DwSize _ldSizeWithConstraints(const Ref<SysAttributedString>& string, DwSize constraints) {
    if (!string)
        return {};
    if (Ref<LDTypelineRenderer> renderer = _ldRenderer(string))
        return renderer->bounds().size;
    Ref<LDTypelineRenderer> renderer = _ldInstantiateTypelineRenderer(string);
    DwSize size = renderer->suggestFrameSizeWithConstraintsFitsRange(constraints, nullptr);
    // These bounds are what the next call for an equal string returns, so the first constraints
    // decide the answer until something sets other bounds.
    renderer->setBounds({0, 0, size.width, size.height});
    return size;
}

void _ldDrawInContextBounds(const Ref<SysAttributedString>& string, DwContext& context, const DwRect& bounds) {
    if (!string)
        return;
    // Held here until the drawing ends, whatever the cache lets go of meanwhile.
    Ref<LDTypelineRenderer> renderer = cachedOrNew(string);
    // Only the size matters: the renderer's bounds start at zero and the origin is applied by
    // translating the context, so the same layout serves at any position.
    if (renderer->bounds().size != bounds.size) {
        renderer->invalidateTextLayout();
        renderer->setBounds({0, 0, bounds.size.width, bounds.size.height});
    }
    if (!renderer->hasTruncationClusters()) {
        context.saveState();
        context.translate(bounds.origin.x, bounds.origin.y);
        renderer->drawInContext(context);
        context.restoreState();
        return;
    }
    float remaining = float(bounds.size.width);
    float x = float(bounds.origin.x);
    // Includes stretches without a symbol, so plain text between clusters is drawn as well. Each
    // part holds one stretch and so has no clusters of its own, which ends the recursion after one
    // level.
    for (const TyRange& stretch : truncationStretches(*string)) {
        Ref<SysAttributedString> part = string->attributedSubstringFromRange(stretch);
        float width = float(_ldSizeWithConstraints(part, {remaining, noLimit}).width);
        _ldDrawInContextBounds(
            part, context, {std::ceil(x), bounds.origin.y, std::min(remaining, std::ceil(width)), bounds.size.height});
        // The position advances by the unrounded width while drawing rounds up. In bounds at x 10
        // and 200 wide, a part measured at 60.5 is drawn at 10, 61 wide; the next starts at 71
        // with 139.5 left. If that one measures 100, 39.5 remain and the loop ends.
        x += width;
        remaining -= width;
        // Tested after drawing, so the first stretch is drawn however narrow the bounds are.
        if (remaining < 40.0f)
            break;
    }
}

void _ldDrawAdjustingFontSizeInContextBounds(const Ref<SysAttributedString>& string, DwContext& context,
                                             const DwRect& bounds) {
    if (!string)
        return;
    Ref<LDTypelineRenderer> renderer = cachedOrNew(string);
    renderer->setAdjustsFontSizeToFitWidth(true);
    _ldDrawInContextBounds(string, context, bounds);
    // The renderer stays in the cache for equal strings, so the switch must not be left on.
    renderer->setAdjustsFontSizeToFitWidth(false);
}

DwSize _ldSizeWithMinFontSizeActualFontSizeForWidth(const Ref<SysAttributedString>& string, float minFontSize,
                                                    float* actualFontSize, float width) {
    if (!string) {
        if (actualFontSize)
            *actualFontSize = 0;
        return {};
    }
    Ref<LDTypelineRenderer> renderer = cachedOrNew(string);
    renderer->setMinimumFontSize(minFontSize);
    renderer->setAdjustsFontSizeToFitWidth(true);
    // Calculated while fitting is switched on and after the minimum has been set, as both belong
    // to the renderer that does the calculation.
    if (actualFontSize)
        *actualFontSize = renderer->calculatedFontSizeForStringBounds(string, {0, 0, width, noLimit});
    DwSize size = renderer->suggestFrameSizeWithConstraintsFitsRange({width, noLimit}, nullptr);
    renderer->setAdjustsFontSizeToFitWidth(false);
    // Later calls that measure an equal string return this size while the renderer stays cached.
    renderer->setBounds({0, 0, size.width, size.height});
    return size;
}

Ref<TyParagraphStyle> _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(std::uint8_t mode,
                                                                                         std::uint8_t alignment,
                                                                                         float lineHeight,
                                                                                         float leading) {
    // Mode and alignment are cast unchecked, so callers must pass values of the two enumerations.
    // A line height of 20 sets both the minimum and the maximum to 20.
    TyParagraphStyle::Settings settings;
    settings.alignment = TyTextAlignment(alignment);
    settings.lineBreakMode = TyLineBreakMode(mode);
    settings.lineSpacing = leading;
    if (lineHeight != 0.0f)
        settings.minimumLineHeight = settings.maximumLineHeight = lineHeight;
    return make<TyParagraphStyle>(settings);
}

Ref<TyParagraphStyle> _ldTyParagraphStyleWithLineBreakMode(std::uint8_t mode) {
    TyParagraphStyle::Settings settings;
    settings.lineBreakMode = TyLineBreakMode(mode);
    return make<TyParagraphStyle>(settings);
}

} // namespace ludora
