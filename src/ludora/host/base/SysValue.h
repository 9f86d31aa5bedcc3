#pragma once

#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ludora {

class SysError;
class SysValue;

/// Bytes. An empty SysData is a value; "no data" is an absent value.
struct SysData {
    std::vector<std::uint8_t> bytes;

    SysData() = default;
    explicit SysData(std::vector<std::uint8_t> b)
        : bytes(std::move(b)) {}
    SysData(const void* data, std::size_t length)
        : bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length) {}
    static SysData fromString(std::string_view text) { return SysData(text.data(), text.size()); }

    std::size_t size() const { return bytes.size(); }
    bool empty() const { return bytes.empty(); }
    const std::uint8_t* data() const { return bytes.data(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    bool operator==(const SysData&) const = default;
};

using SysArray = std::vector<SysValue>;
using SysDictionary = std::map<std::string, SysValue, std::less<>>;

/// A value of any of the host's value types: what wire bodies, user information and preferences hold.
class SysValue {
public:
    enum class Kind { Null, Bool, Int, UInt, Real, String, Data, Date, Array, Dictionary, Error, Object };

    SysValue() = default;
    SysValue(std::nullptr_t) {}
    SysValue(bool value)
        : _storage(value) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) SysValue(T value)
        : _storage(static_cast<std::int64_t>(value)) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) SysValue(T value)
        : _storage(static_cast<std::uint64_t>(value)) {}
    SysValue(double value)
        : _storage(value) {}
    SysValue(float value)
        : _storage(static_cast<double>(value)) {}
    SysValue(const char* text)
        : _storage(std::string(text)) {}
    SysValue(std::string text)
        : _storage(std::move(text)) {}
    SysValue(std::string_view text)
        : _storage(std::string(text)) {}
    SysValue(SysData data)
        : _storage(std::move(data)) {}
    SysValue(SysDate date)
        : _storage(date) {}
    SysValue(SysArray array);
    SysValue(SysDictionary dictionary);
    SysValue(Ref<SysError> error);
    template <class T>
    requires std::is_base_of_v<SysObject, T> SysValue(Ref<T> object) {
        if (object)
            _storage = Ref<SysObject>(std::move(object));
    }
    template <class T> SysValue(const std::optional<T>& value) {
        if (value)
            *this = SysValue(*value);
    }

    Kind kind() const { return static_cast<Kind>(_storage.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::UInt || kind() == Kind::Real; }
    explicit operator bool() const = delete;

    // Strict reads: the value when it is of that kind, else nothing.
    const std::string* string() const { return std::get_if<std::string>(&_storage); }
    const SysData* data() const { return std::get_if<SysData>(&_storage); }
    std::optional<SysDate> date() const;
    const SysArray* array() const;
    SysArray* array();
    const SysDictionary* dictionary() const;
    SysDictionary* dictionary();
    Ref<SysError> error() const;
    Ref<SysObject> object() const;
    template <class T> Ref<T> object() const { return std::dynamic_pointer_cast<T>(object()); }
    std::optional<bool> strictBool() const;

    // Lenient reads: from a boolean, a number or a text, as the host's numbers and texts convert.
    bool boolValue() const;
    std::int64_t int64Value() const;
    std::uint64_t uint64Value() const;
    double doubleValue() const;
    /// A text's own value, or a number printed as text; nothing for other kinds.
    std::optional<std::string> stringValue() const;

    /// A dictionary's member; nullptr when this is no dictionary or has no such key.
    const SysValue* operator[](std::string_view key) const;

    /// Deep equality. Numbers compare by value whatever their kind; a boolean is not a number.
    bool operator==(const SysValue& other) const;

    /// The printed form used by logs and "%@".
    std::string description() const;

private:
    struct ArrayBox;
    struct DictionaryBox;
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, SysData, SysDate,
                     std::shared_ptr<ArrayBox>, std::shared_ptr<DictionaryBox>, Ref<SysError>, Ref<SysObject>>;
    void detach();
    Storage _storage;
};

struct SysValue::ArrayBox {
    SysArray items;
};
struct SysValue::DictionaryBox {
    SysDictionary entries;
};

/// Prints a dictionary in the form of SysValue::description.
std::string SysDescribe(const SysDictionary& dictionary);
std::string SysDescribe(const SysArray& array);

} // namespace ludora
