/*
 * Turns a typed argument list into an array of self-describing values for the formatter. Overload
 * resolution picks a constructor at compile time, which widens numbers to 64 bits and stores text
 * and described objects as strings of their own. The formatter then works on that array alone, so
 * it needs no C varargs and no trust in the format's letters.
 */
#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ludora {

/// One argument of a format. Any value converts to one, so formats read from a
/// strings table at run time can never misread their arguments.
class SysFormatArg {
public:
    // A bool is stored as 0 or 1; the integer templates below exclude it so that this overload
    // takes it.
    SysFormatArg(bool value)
        : _value(static_cast<std::int64_t>(value)) {}
    // Signed and unsigned types stay apart so that large unsigned values keep their sign. A char
    // counts as a number: 'A' under "%@" gives 65.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) SysFormatArg(T value)
        : _value(static_cast<std::int64_t>(value)) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) SysFormatArg(T value)
        : _value(static_cast<std::uint64_t>(value)) {}
    template <class T>
    requires std::is_enum_v<T> SysFormatArg(T value)
        : SysFormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    SysFormatArg(double value)
        : _value(value) {}
    // Checked because building a std::string from a null pointer is undefined.
    SysFormatArg(const char* text)
        : _value(text ? std::string(text) : std::string("(null)")) {}
    SysFormatArg(std::string_view text)
        : _value(std::string(text)) {}
    SysFormatArg(const std::string& text)
        : _value(text) {}
    SysFormatArg(const void* pointer)
        : _value(pointer) {}
    SysFormatArg(const SysValue& value);
    SysFormatArg(const SysDictionary& value)
        : _value(SysDescribe(value)) {}
    SysFormatArg(const SysArray& value)
        : _value(SysDescribe(value)) {}
    template <class T>
    requires std::is_base_of_v<SysObject, T> SysFormatArg(const Ref<T>& object)
        : _value(object ? object->description() : std::string("(null)")) {}
    template <class T>
    SysFormatArg(const std::optional<T>& value)
        : SysFormatArg(nullOr(value)) {}

    std::int64_t asInt64() const;
    std::uint64_t asUInt64() const;
    double asDouble() const;
    std::string asText() const;
    const void* asPointer() const;

private:
    // Both branches are made SysFormatArg, giving the conditional one type whatever T is.
    template <class T> static SysFormatArg nullOr(const std::optional<T>& value) {
        return value ? SysFormatArg(*value) : SysFormatArg("(null)");
    }
    std::variant<std::int64_t, std::uint64_t, double, std::string, const void*> _value;
};

/// Formats like printf, with "%@" for any value, positions ("%1$@"), flags, width
/// and precision. A missing argument formats as nothing; "%n" is never honoured.
std::string SysFormatArgs(std::string_view format, std::span<const SysFormatArg> args);

template <class... Args> std::string SysFormat(std::string_view format, const Args&... args) {
    // Split off because C++ has no arrays of length zero.
    if constexpr (sizeof...(Args) == 0) {
        return SysFormatArgs(format, {});
    } else {
        // The formatter receives only a view of this array, which lives until the call returns.
        const SysFormatArg list[] = {SysFormatArg(args)...};
        return SysFormatArgs(format, list);
    }
}

} // namespace ludora
