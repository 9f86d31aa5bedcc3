#pragma once

#include "ludora/core/records/LDRecordField.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// The fields of one record class, by name, in archive order. Each class builds
/// its table once, from its base's table and member pointers of its own; the
/// table then drives archiving, key-value access and description.
class LDRecordTable {
public:
    struct Field {
        std::string key;
        std::function<SysValue(const LDInternalRepresentation&)> get;
        /// Takes the decoded value, or nullptr when there is none (a scalar then becomes 0).
        std::function<void(LDInternalRepresentation&, const SysValue*)> set;
    };

    LDRecordTable() = default;

    /// Appends a field held in `member` of the record class `R`.
    template <class R, class M> LDRecordTable& field(std::string key, M R::*member) {
        Field entry{key,
                    [member](const LDInternalRepresentation& record) {
                        return LDFieldCoding<M>::toValue(static_cast<const R&>(record).*member);
                    },
                    [member](LDInternalRepresentation& record, const SysValue* value) {
                        static_cast<R&>(record).*member = LDFieldCoding<M>::fromValue(value);
                    }};
        _fields.push_back(std::move(entry));
        _keys.push_back(std::move(key));
        return *this;
    }

    const std::vector<Field>& fields() const { return _fields; }
    const std::vector<std::string>& keys() const { return _keys; }
    const Field* find(std::string_view key) const {
        for (const auto& entry : _fields)
            if (entry.key == key)
                return &entry;
        return nullptr;
    }

private:
    std::vector<Field> _fields;
    std::vector<std::string> _keys;
};

} // namespace ludora
