/*
 * Formats text at run time from arguments that carry their own type. Each argument is held as one
 * of five kinds, and the conversion letter picks the accessor that turns it into what printf
 * needs, so a letter that does not fit its argument converts the value instead of misreading
 * memory. The main loop copies plain text, parses one conversion at a time and hands numbers to
 * snprintf through a rebuilt format. Text and pointers are padded here instead.
 */
#include "ludora/host/base/SysFormat.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace ludora {

SysFormatArg::SysFormatArg(const SysValue& value) {
    switch (value.kind()) {
    case SysValue::Kind::Int:
        _value = value.int64Value();
        break;
    case SysValue::Kind::UInt:
        _value = value.uint64Value();
        break;
    case SysValue::Kind::Real:
        _value = value.doubleValue();
        break;
    case SysValue::Kind::Bool:
        _value = static_cast<std::int64_t>(value.boolValue());
        break;
    // Kinds without a number of their own are kept as their description, so a numeric conversion
    // later parses that text.
    default:
        _value = value.description();
        break;
    }
}

// Doubles lose their fraction (2.9 gives 2), and text is read up to the first character that is no
// digit: "12ab" gives 12, "ab" gives 0. An unsigned value above the signed maximum turns negative.
std::int64_t SysFormatArg::asInt64() const {
    if (auto* v = std::get_if<std::int64_t>(&_value))
        return *v;
    if (auto* v = std::get_if<std::uint64_t>(&_value))
        return static_cast<std::int64_t>(*v);
    if (auto* v = std::get_if<double>(&_value))
        return static_cast<std::int64_t>(*v);
    if (auto* v = std::get_if<std::string>(&_value))
        return std::strtoll(v->c_str(), nullptr, 10);
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(std::get<const void*>(_value)));
}

std::uint64_t SysFormatArg::asUInt64() const {
    if (auto* v = std::get_if<std::uint64_t>(&_value))
        return *v;
    // A negative number wraps: -1 becomes the largest 64-bit value, as printf shows it for "%u".
    return static_cast<std::uint64_t>(asInt64());
}

double SysFormatArg::asDouble() const {
    if (auto* v = std::get_if<double>(&_value))
        return *v;
    // Taken before the fallback to asInt64, which would turn large unsigned values negative.
    if (auto* v = std::get_if<std::uint64_t>(&_value))
        return static_cast<double>(*v);
    if (auto* v = std::get_if<std::string>(&_value))
        return std::strtod(v->c_str(), nullptr);
    return static_cast<double>(asInt64());
}

std::string SysFormatArg::asText() const {
    if (auto* v = std::get_if<std::string>(&_value))
        return *v;
    if (auto* v = std::get_if<std::int64_t>(&_value))
        return std::to_string(*v);
    if (auto* v = std::get_if<std::uint64_t>(&_value))
        return std::to_string(*v);
    char buffer[48];
    // "%g" keeps six significant digits, so 1234567.0 reads "1.23457e+06".
    if (auto* v = std::get_if<double>(&_value))
        std::snprintf(buffer, sizeof buffer, "%g", *v);
    else
        std::snprintf(buffer, sizeof buffer, "%p", std::get<const void*>(_value));
    return buffer;
}

const void* SysFormatArg::asPointer() const {
    if (auto* v = std::get_if<const void*>(&_value))
        return *v;
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(asUInt64()));
}

namespace {

// One parsed conversion. A width or precision of -1 means that none was given, which differs from
// 0: "%.0f" asks for no decimals, "%f" for the default six.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Cuts first, then pads, both counted in bytes: "abcdef" under "%-6.3s" becomes "abc" and three
// spaces. Padding is done with spaces even when the "0" flag is set.
std::string padded(std::string text, const Conversion& conversion) {
    if (conversion.precision >= 0 && static_cast<int>(text.size()) > conversion.precision)
        text.resize(static_cast<std::size_t>(conversion.precision));
    if (conversion.width > static_cast<int>(text.size())) {
        std::string pad(static_cast<std::size_t>(conversion.width) - text.size(), ' ');
        text = conversion.flags.find('-') != std::string::npos ? text + pad : pad + text;
    }
    return text;
}

// Builds a fresh printf format from the parsed parts. The length must match the casts below: "ll"
// goes with the long long arguments, an empty one with double. A change to one side needs the same
// change to the other.
std::string printfNumber(const Conversion& conversion, const char* length, const SysFormatArg& arg) {
    std::string format = "%" + conversion.flags;
    if (conversion.width >= 0)
        format += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        format += "." + std::to_string(conversion.precision);
    format += length;
    format += conversion.conversion;
    // snprintf never writes past this buffer; a longer result is cut to 511 characters.
    char buffer[512];
    switch (conversion.conversion) {
    case 'd':
    case 'i':
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(arg.asInt64()));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(arg.asUInt64()));
        break;
    case 'c':
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(arg.asInt64()));
        break;
    default:
        std::snprintf(buffer, sizeof buffer, format.c_str(), arg.asDouble());
        break;
    }
    return buffer;
}

} // namespace

// An argument index past the end is no error. In "%2$@ %@" the first conversion takes the second
// argument and the plain one still takes the first, because positions do not move the running
// index.
std::string SysFormatArgs(std::string_view format, std::span<const SysFormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            continue;
        }
        Conversion conversion;
        std::size_t index = next;
        bool positional = false;
        // An explicit position: "%2$@".
        std::size_t digits = i;
        // Looks ahead without moving the main index: in "%12d" no "$" follows the digits, so they
        // are read again below as the width.
        while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits])))
            ++digits;
        if (digits > i && digits < format.size() && format[digits] == '$') {
            // Positions count from 1. "%0$@" wraps to the largest index, which is out of range and
            // so counts as a missing argument.
            index = std::strtoul(std::string(format.substr(i, digits - i)).c_str(), nullptr, 10) - 1;
            i = digits + 1;
            positional = true;
        } else {
            ++next;
        }
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            conversion.flags += format[i++];
        if (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            conversion.width = 0;
            // The cap applies after each digit, so a long run of digits cannot overflow the int:
            // "%9999d" goes 9, 99, 400, 400.
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                conversion.width = std::min(conversion.width * 10 + (format[i++] - '0'), 400);
        }
        if (i < format.size() && format[i] == '.') {
            conversion.precision = 0;
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                conversion.precision = std::min(conversion.precision * 10 + (format[i++] - '0'), 400);
        }
        // Length modifiers are dropped, since the argument knows its own type and printfNumber
        // adds the length it needs.
        while (i < format.size() && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos)
            ++i;
        // The format ended inside a conversion: "50%" comes out as "50%".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        conversion.conversion = format[i];
        const SysFormatArg* arg = index < args.size() ? &args[index] : nullptr;
        switch (conversion.conversion) {
        case '@':
        case 's':
            // A missing argument is still padded here, so "%5@" gives five spaces, while "%5d"
            // without an argument gives nothing.
            out += padded(arg ? arg->asText() : std::string(), conversion);
            break;
        case 'p': {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%p", arg ? arg->asPointer() : nullptr);
            out += padded(buffer, conversion);
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            out += arg ? printfNumber(conversion, "ll", *arg) : std::string();
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            out += arg ? printfNumber(conversion, "", *arg) : std::string();
            break;
        default:
            // Not a conversion we know (nor "%n"): keep the text as written.
            out.append(format.substr(start, i - start + 1));
            // Gives back the argument taken above: in "5%, %d" the text "%," is kept and "%d"
            // still gets the first argument.
            if (!positional)
                --next;
            break;
        }
    }
    return out;
}

} // namespace ludora
