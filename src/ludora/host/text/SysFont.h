#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/text/TyFont.h"

#include <string>

namespace ludora {

/// A font of the host: a face at a size in points (fractional; one point is one drawing unit).
/// Immutable; any thread. Its text-layout font (`tyFont`) is the same face at the same size.
class SysFont : public SysObject {
public:
    explicit SysFont(Ref<TyFont> font);

    /// Null for a face nobody knows, and for a face of a font file while that file is not registered.
    static Ref<SysFont> fontWithNameSize(const std::string& name, double pointSize);
    static Ref<SysFont> systemFontOfSize(double pointSize);
    static Ref<SysFont> boldSystemFontOfSize(double pointSize);

    const std::string& fontName() const { return _font->fontName(); }
    const std::string& familyName() const { return _font->familyName(); }
    double pointSize() const { return _font->pointSize(); }
    double ascender() const { return _font->ascender(); }
    /// Negative.
    double descender() const { return _font->descender(); }
    double lineHeight() const { return _font->lineHeight(); }
    double leading() const { return _font->leading(); }
    double capHeight() const { return _font->capHeight(); }

    Ref<SysFont> fontWithSize(double pointSize) const;
    const Ref<TyFont>& tyFont() const { return _font; }

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return _font->description(); }

private:
    Ref<TyFont> _font;
};

} // namespace ludora
