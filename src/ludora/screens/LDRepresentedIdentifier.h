#pragma once

#include "ludora/host/base/SysObject.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// An identifier (an achievement's, a game's bundle identifier) as the represented object of a row's
/// contents, equal to any other of the same text, so that a picture that arrives late can tell whether
/// the row still shows what it was loaded for.
class LDRepresentedIdentifier : public SysObject {
public:
    explicit LDRepresentedIdentifier(std::optional<std::string> identifier)
        : _identifier(std::move(identifier)) {}

    /// None for none.
    static Ref<LDRepresentedIdentifier> create(const std::optional<std::string>& identifier) {
        return identifier ? make<LDRepresentedIdentifier>(identifier) : nullptr;
    }
    /// Whether `object` is an identifier of that text.
    static bool matches(const Ref<SysObject>& object, const std::optional<std::string>& identifier) {
        auto represented = std::dynamic_pointer_cast<LDRepresentedIdentifier>(object);
        return represented && identifier && represented->_identifier == identifier;
    }

    const std::optional<std::string>& identifier() const { return _identifier; }

    bool isEqual(const SysObject& other) const override {
        auto* represented = dynamic_cast<const LDRepresentedIdentifier*>(&other);
        return represented && represented->_identifier == _identifier;
    }
    std::size_t hash() const override { return std::hash<std::string>{}(_identifier.value_or("")); }
    std::string description() const override { return _identifier.value_or(""); }

private:
    std::optional<std::string> _identifier;
};

} // namespace ludora
