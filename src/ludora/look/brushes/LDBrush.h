#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/host/draw/DwContext.h"

namespace ludora {

/// Turns an input (a picture, a number, a record) into a drawing in a rectangle, and says how large and
/// at what scale a picture rendered with it is. The root brush draws nothing.
///
/// The context has its origin at the top left, y down, in points. A brush is configured once by its maker
/// and only read afterwards, so a configured brush may draw on any thread.
class LDBrush : public SysObject {
public:
    /// A new brush of the same class whose fields are those of this one; pictures and other brushes are
    /// shared, not duplicated.
    virtual Ref<LDBrush> copy() const { return copyAs<LDBrush>(); }

    virtual void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const {}
    /// The size in points of the picture rendered for `input`.
    virtual DwSize sizeForInput(const SysValue& input) const { return {}; }
    /// Pixels per point of that picture; 0 is the main screen's scale. Answered for no input too.
    virtual double scaleForInput(const SysValue& input) const { return 1.0; }

protected:
    template <class T> Ref<LDBrush> copyAs() const {
        auto brush = make<T>();
        copyFieldsTo(*brush);
        return brush;
    }
    /// Each class copies its own fields into `brush`, a brush of its class, after its base's.
    virtual void copyFieldsTo(LDBrush& brush) const {}
};

/// A brush that names its configuration, so that its renderings are filed apart from those of another
/// configuration.
class LDBrushIdentification {
public:
    virtual ~LDBrushIdentification() = default;
    /// A short text of the class and its configuration: "LDRotatedGameIconBrush-Neg0.1396".
    virtual std::string renderedImageIdentifier() const = 0;
};

} // namespace ludora
