#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>

namespace ludora {

/// A face at a size. Sizes are fractional points, and one point is one drawing unit.
/// Immutable; any thread.
class TyFont : public SysObject {
public:
    /// The font of a face name from the face table, or of a family registered for this
    /// process. Null for a name nobody knows, and for the bundle's display face while it is
    /// not registered. A known face that is not installed falls back to a generic face.
    static Ref<TyFont> fontWithName(const std::string& name, double pointSize);
    static Ref<TyFont> systemFont(double pointSize);
    static Ref<TyFont> boldSystemFont(double pointSize);

    TyFont(std::string name, std::string family, int weight, bool italic, double pointSize);

    /// The name it was asked for.
    const std::string& fontName() const { return _name; }
    /// The family that draws it (after fallback).
    const std::string& familyName() const { return _family; }
    int weight() const { return _weight; }
    bool isItalic() const { return _italic; }
    double pointSize() const { return _size; }

    /// Above the baseline, positive.
    double ascender() const;
    /// Below the baseline, negative.
    double descender() const;
    /// Extra space between lines the face asks for (0 or more).
    double leading() const;
    /// ascender - descender + leading.
    double lineHeight() const;
    /// The height of capital letters above the baseline.
    double capHeight() const;

    /// The same face at another size.
    Ref<TyFont> fontWithSize(double pointSize) const;

    std::string description() const override;
    bool isEqual(const SysObject& other) const override;

private:
    struct Metrics {
        double ascent = 0, descent = 0, leading = 0, capHeight = 0;
    };
    const Metrics& metrics() const { return _metrics; }
    static Metrics measure(const TyFont& font);

    std::string _name, _family;
    int _weight;
    bool _italic;
    double _size;
    Metrics _metrics; // measured once, when made, so that any thread may read it
};

} // namespace ludora
