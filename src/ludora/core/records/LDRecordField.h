#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ludora {

class LDInternalRepresentation;

/// How a field of a record turns into an archived value and back. Object
/// fields give the null value when they are absent; a decoded value of the
/// wrong kind reads as absent, so a hostile archive cannot plant one. Scalars
/// read a missing value as 0 or false.
template <class T> struct LDFieldCoding;

template <> struct LDFieldCoding<bool> {
    static SysValue toValue(bool value) { return value; }
    static bool fromValue(const SysValue* value) { return value && value->boolValue(); }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct LDFieldCoding<T> {
    static SysValue toValue(T value) { return value; }
    static T fromValue(const SysValue* value) {
        if (!value)
            return 0;
        // Narrower integers keep the low bits, as a host number's int value does.
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(value->int64Value());
        else
            return static_cast<T>(value->kind() == SysValue::Kind::Int ? value->int64Value() : value->uint64Value());
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct LDFieldCoding<T> {
    static SysValue toValue(T value) { return value; }
    static T fromValue(const SysValue* value) { return value ? static_cast<T>(value->doubleValue()) : T(0); }
};

/// A field of any value (an answer's result). The null value is absent.
template <> struct LDFieldCoding<SysValue> {
    static SysValue toValue(const SysValue& value) { return value; }
    static SysValue fromValue(const SysValue* value) { return value ? *value : SysValue(); }
};

/// A number that may be absent (identifiers of the store).
template <> struct LDFieldCoding<std::optional<std::int64_t>> {
    static SysValue toValue(const std::optional<std::int64_t>& value) { return value; }
    static std::optional<std::int64_t> fromValue(const SysValue* value) {
        if (!value || !value->isNumber())
            return std::nullopt;
        return value->int64Value();
    }
};

template <> struct LDFieldCoding<std::optional<std::string>> {
    static SysValue toValue(const std::optional<std::string>& value) { return value; }
    static std::optional<std::string> fromValue(const SysValue* value) {
        if (!value || !value->string())
            return std::nullopt;
        return *value->string();
    }
};

template <> struct LDFieldCoding<std::optional<SysDate>> {
    static SysValue toValue(const std::optional<SysDate>& value) { return value; }
    static std::optional<SysDate> fromValue(const SysValue* value) { return value ? value->date() : std::nullopt; }
};

template <> struct LDFieldCoding<std::optional<SysData>> {
    static SysValue toValue(const std::optional<SysData>& value) { return value; }
    static std::optional<SysData> fromValue(const SysValue* value) {
        if (!value || !value->data())
            return std::nullopt;
        return *value->data();
    }
};

template <> struct LDFieldCoding<std::optional<SysDictionary>> {
    static SysValue toValue(const std::optional<SysDictionary>& value) { return value; }
    static std::optional<SysDictionary> fromValue(const SysValue* value) {
        if (!value || !value->dictionary())
            return std::nullopt;
        return *value->dictionary();
    }
};

template <> struct LDFieldCoding<std::optional<SysArray>> {
    static SysValue toValue(const std::optional<SysArray>& value) { return value; }
    static std::optional<SysArray> fromValue(const SysValue* value) {
        if (!value || !value->array())
            return std::nullopt;
        return *value->array();
    }
};

/// An array of texts (player identifiers); members of another kind are skipped.
template <> struct LDFieldCoding<std::optional<std::vector<std::string>>> {
    static SysValue toValue(const std::optional<std::vector<std::string>>& value) {
        if (!value)
            return {};
        SysArray items;
        for (const auto& text : *value)
            items.emplace_back(text);
        return items;
    }
    static std::optional<std::vector<std::string>> fromValue(const SysValue* value) {
        if (!value || !value->array())
            return std::nullopt;
        std::vector<std::string> texts;
        for (const auto& item : *value->array())
            if (const std::string* text = item.string())
                texts.push_back(*text);
        return texts;
    }
};

template <> struct LDFieldCoding<Ref<SysError>> {
    static SysValue toValue(const Ref<SysError>& value) { return value; }
    static Ref<SysError> fromValue(const SysValue* value) { return value ? value->error() : nullptr; }
};

/// A nested record: it reads as whatever record of that class (or a derived one) the archive holds.
template <class T>
requires std::is_base_of_v<LDInternalRepresentation, T>
struct LDFieldCoding<Ref<T>> {
    static SysValue toValue(const Ref<T>& value) { return value; }
    static Ref<T> fromValue(const SysValue* value) { return value ? value->object<T>() : nullptr; }
};

/// An array of nested records; members of another class are skipped.
template <class T>
requires std::is_base_of_v<LDInternalRepresentation, T>
struct LDFieldCoding<std::optional<std::vector<Ref<T>>>> {
    static SysValue toValue(const std::optional<std::vector<Ref<T>>>& value) {
        if (!value)
            return {};
        SysArray items;
        for (const auto& record : *value)
            items.emplace_back(record);
        return items;
    }
    static std::optional<std::vector<Ref<T>>> fromValue(const SysValue* value) {
        if (!value || !value->array())
            return std::nullopt;
        std::vector<Ref<T>> records;
        for (const auto& item : *value->array())
            if (auto record = item.object<T>())
                records.push_back(std::move(record));
        return records;
    }
};

} // namespace ludora
