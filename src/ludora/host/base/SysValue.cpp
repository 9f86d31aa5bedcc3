/*
 * Holds one value of several kinds in a variant and converts, compares and prints it. The kind is
 * the variant's index, so the Kind enumerators and the storage alternatives must stay in the same
 * order. Arrays and dictionaries sit in shared boxes: copying a value shares the box, and the
 * non-const accessors call detach first so that a change does not show in other copies. The strict
 * reads give nothing for a wrong kind, while the lenient ones fall back to false, 0 or a parsed
 * text. Equality and description recurse through containers.
 */
#include "ludora/host/base/SysValue.h"

#include "ludora/host/base/SysError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ludora {

SysValue::SysValue(SysArray array)
    : _storage(std::make_shared<ArrayBox>(ArrayBox{std::move(array)})) {}
SysValue::SysValue(SysDictionary dictionary)
    : _storage(std::make_shared<DictionaryBox>(DictionaryBox{std::move(dictionary)})) {}
// A null reference leaves the value Null instead of an Error holding nothing. Equality and
// description rely on this, since they dereference the error without a test.
SysValue::SysValue(Ref<SysError> error) {
    if (error)
        _storage = std::move(error);
}

// Gives this value a box of its own when others share it. The copy is one level deep: nested
// containers go on sharing their boxes until they are themselves opened for change.
void SysValue::detach() {
    if (auto* box = std::get_if<std::shared_ptr<ArrayBox>>(&_storage); box && box->use_count() > 1)
        *box = std::make_shared<ArrayBox>(**box);
    if (auto* box = std::get_if<std::shared_ptr<DictionaryBox>>(&_storage); box && box->use_count() > 1)
        *box = std::make_shared<DictionaryBox>(**box);
}

std::optional<SysDate> SysValue::date() const {
    if (auto* date = std::get_if<SysDate>(&_storage))
        return *date;
    return std::nullopt;
}

const SysArray* SysValue::array() const {
    auto* box = std::get_if<std::shared_ptr<ArrayBox>>(&_storage);
    return box ? &(*box)->items : nullptr;
}

// Detaches even if the caller only reads, so use the const overload for reading. Fetch the pointer
// again after copying the value, because an older pointer leads into the box that the copy now
// shares.
SysArray* SysValue::array() {
    detach();
    auto* box = std::get_if<std::shared_ptr<ArrayBox>>(&_storage);
    return box ? &(*box)->items : nullptr;
}

const SysDictionary* SysValue::dictionary() const {
    auto* box = std::get_if<std::shared_ptr<DictionaryBox>>(&_storage);
    return box ? &(*box)->entries : nullptr;
}

SysDictionary* SysValue::dictionary() {
    detach();
    auto* box = std::get_if<std::shared_ptr<DictionaryBox>>(&_storage);
    return box ? &(*box)->entries : nullptr;
}

Ref<SysError> SysValue::error() const {
    auto* error = std::get_if<Ref<SysError>>(&_storage);
    return error ? *error : nullptr;
}

// Gives a null reference for other kinds; the typed overload in the header casts this result, so
// it yields null for a wrong class too.
Ref<SysObject> SysValue::object() const {
    auto* object = std::get_if<Ref<SysObject>>(&_storage);
    return object ? *object : nullptr;
}

std::optional<bool> SysValue::strictBool() const {
    if (auto* value = std::get_if<bool>(&_storage))
        return *value;
    return std::nullopt;
}

namespace {

// A text reads as a number the way the host's texts do: leading white space, an
// optional sign, digits; anything after the number is ignored; no number is 0.
double leadingDouble(const std::string& text) {
    // strtod stops at the first character that does not fit, so "2.5 km" gives 2.5 and "km" gives
    // 0. It takes the decimal point from the current C locale.
    return std::strtod(text.c_str(), nullptr);
}

std::int64_t leadingInt64(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n')
        ++begin;
    std::int64_t value = 0;
    // from_chars accepts a "-" but not a "+", so a plus sign is stepped over by hand.
    auto [end, error] = std::from_chars(begin + (*begin == '+'), text.c_str() + text.size(), value);
    // Too many digits saturate toward the sign instead of giving 0: "-99999999999999999999"
    // becomes INT64_MIN.
    if (error == std::errc::result_out_of_range)
        return *begin == '-' ? INT64_MIN : INT64_MAX;
    return error == std::errc() ? value : 0;
}

bool textBool(const std::string& text) {
    // The host reads "Y", "y", "T", "t" or a non-zero number as true.
    std::size_t i = text.find_first_not_of(" \t\n");
    if (i == std::string::npos)
        return false;
    char first = text[i];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't')
        return true;
    // Only the leading integer counts, so " 12x" is true, while "0.5" and "no" both read as 0 and
    // are false.
    return leadingInt64(text) != 0;
}

// Despite its name this only turns NaN into 0, since converting NaN to an integer is undefined.
// The callers do the range checks themselves.
double clampToInt64(double value) {
    if (std::isnan(value))
        return 0;
    return value;
}

} // namespace

bool SysValue::boolValue() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_storage);
    case Kind::Int:
        return std::get<std::int64_t>(_storage) != 0;
    case Kind::UInt:
        return std::get<std::uint64_t>(_storage) != 0;
    case Kind::Real:
        return std::get<double>(_storage) != 0;
    case Kind::String:
        return textBool(std::get<std::string>(_storage));
    default:
        return false;
    }
}

std::int64_t SysValue::int64Value() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_storage) ? 1 : 0;
    case Kind::Int:
        return std::get<std::int64_t>(_storage);
    case Kind::UInt:
        // Values above INT64_MAX wrap around: 2^63 becomes INT64_MIN.
        return static_cast<std::int64_t>(std::get<std::uint64_t>(_storage));
    case Kind::Real: {
        double value = clampToInt64(std::get<double>(_storage));
        // The constant is 2^63, as INT64_MAX itself has no exact double. The test must be ">=",
        // because casting 2^63 to a signed 64-bit integer is undefined.
        if (value >= 9.2233720368547758e18)
            return INT64_MAX;
        if (value <= -9.2233720368547758e18)
            return INT64_MIN;
        return static_cast<std::int64_t>(value);
    }
    case Kind::String:
        return leadingInt64(std::get<std::string>(_storage));
    default:
        return 0;
    }
}

std::uint64_t SysValue::uint64Value() const {
    switch (kind()) {
    case Kind::UInt:
        return std::get<std::uint64_t>(_storage);
    case Kind::Real: {
        double value = clampToInt64(std::get<double>(_storage));
        if (value >= 1.8446744073709552e19)
            return UINT64_MAX;
        if (value < 0)
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        return static_cast<std::uint64_t>(value);
    }
    case Kind::String: {
        const std::string& text = std::get<std::string>(_storage);
        std::size_t first = text.find_first_not_of(" \t\n");
        // Texts without a minus are parsed as unsigned first, so that numbers between INT64_MAX
        // and UINT64_MAX keep their value. A negative text such as "-5" takes the signed route
        // below and wraps to 2^64 - 5.
        if (first != std::string::npos && text[first] != '-') {
            std::uint64_t value = 0;
            const char* begin = text.c_str() + first + (text[first] == '+');
            if (std::from_chars(begin, text.c_str() + text.size(), value).ec == std::errc())
                return value;
        }
        return static_cast<std::uint64_t>(leadingInt64(text));
    }
    default:
        // Booleans and signed integers convert as int64Value does, so -1 becomes UINT64_MAX; kinds
        // that are no number give 0.
        return static_cast<std::uint64_t>(int64Value());
    }
}

double SysValue::doubleValue() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_storage) ? 1 : 0;
    case Kind::Int:
        return static_cast<double>(std::get<std::int64_t>(_storage));
    case Kind::UInt:
        return static_cast<double>(std::get<std::uint64_t>(_storage));
    case Kind::Real:
        return std::get<double>(_storage);
    case Kind::String:
        return leadingDouble(std::get<std::string>(_storage));
    default:
        return 0;
    }
}

std::optional<std::string> SysValue::stringValue() const {
    if (kind() == Kind::String)
        return std::get<std::string>(_storage);
    // isNumber leaves booleans out, so they are named here; they print as "1" or "0".
    if (isNumber() || kind() == Kind::Bool)
        return description();
    return std::nullopt;
}

// The const dictionary accessor is used, so a lookup copies nothing. The result points into the
// stored entries and is valid only as long as that entry lives.
const SysValue* SysValue::operator[](std::string_view key) const {
    const SysDictionary* entries = dictionary();
    if (!entries)
        return nullptr;
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

bool SysValue::operator==(const SysValue& other) const {
    if (isNumber() && other.isNumber()) {
        // One real is enough to compare both as doubles. Large integers may round on the way: the
        // integer 2^53 + 1 equals the real 2^53. NaN equals nothing, itself included.
        if (kind() == Kind::Real || other.kind() == Kind::Real)
            return doubleValue() == other.doubleValue();
        if (kind() == other.kind())
            return _storage == other._storage;
        // One signed, one unsigned: equal only when both are the same non-negative number.
        std::int64_t signedValue = kind() == Kind::Int ? std::get<std::int64_t>(_storage) : other.int64Value();
        std::uint64_t unsignedValue = kind() == Kind::UInt ? std::get<std::uint64_t>(_storage) : other.uint64Value();
        // The sign test must come first: without it, signed -1 would cast to UINT64_MAX and equal
        // that unsigned number.
        return signedValue >= 0 && static_cast<std::uint64_t>(signedValue) == unsignedValue;
    }
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Array:
        // Containers are compared through their contents, since comparing the variants would only
        // compare box pointers.
        return *array() == *other.array();
    case Kind::Dictionary:
        return *dictionary() == *other.dictionary();
    case Kind::Error:
        return *error() == *other.error();
    case Kind::Object:
        // Identity is tried first, which spares the isEqual call for a shared object.
        return object() == other.object() || object()->isEqual(*other.object());
    default:
        return _storage == other._storage;
    }
}

namespace {

std::string quoted(const std::string& text) {
    // An empty text is not plain, so it prints as a visible pair of quotes. Bytes from 0x80 up
    // count as plain, which leaves UTF-8 letters unquoted.
    bool plain = !text.empty();
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '/' || c == ':' || c >= 0x80))
            plain = false;
    if (plain)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Quotes only texts inside containers; description prints a text standing alone as it is. This
// keeps a member holding ", " or "; " apart from the separators.
std::string describeNested(const SysValue& value) {
    if (const std::string* text = value.string())
        return quoted(*text);
    return value.description();
}

} // namespace

std::string SysDescribe(const SysArray& array) {
    std::string out = "(";
    for (std::size_t i = 0; i < array.size(); ++i)
        out += (i ? ", " : "") + describeNested(array[i]);
    return out + ")";
}

// Entries come out in key order, as the map is sorted, so equal dictionaries with the same kinds
// of members print alike.
std::string SysDescribe(const SysDictionary& dictionary) {
    std::string out = "{";
    for (const auto& [key, value] : dictionary)
        out += quoted(key) + " = " + describeNested(value) + "; ";
    // Drops the space after the last "; ". With a = 1 and b = 2 the result is "{a = 1; b = 2;}",
    // and an empty dictionary stays "{}".
    if (out.size() > 1)
        out.resize(out.size() - 1);
    return out + "}";
}

std::string SysValue::description() const {
    char buffer[64];
    switch (kind()) {
    case Kind::Null:
        return "<null>";
    case Kind::Bool:
        return std::get<bool>(_storage) ? "1" : "0";
    case Kind::Int:
        return std::to_string(std::get<std::int64_t>(_storage));
    case Kind::UInt:
        return std::to_string(std::get<std::uint64_t>(_storage));
    case Kind::Real:
        // 17 significant digits are enough to read the same double back, at the price of forms
        // such as 0.10000000000000001 for 0.1.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(_storage));
        return buffer;
    case Kind::String:
        return std::get<std::string>(_storage);
    case Kind::Data: {
        std::string out = "<";
        const SysData& bytes = std::get<SysData>(_storage);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, "%02x", bytes.bytes[i]);
            // A space goes before every fourth byte but the first, so the bytes 1 to 5 print as
            // "<01020304 05>".
            if (i && i % 4 == 0)
                out += ' ';
            out += buffer;
        }
        return out + ">";
    }
    case Kind::Date:
        return std::get<SysDate>(_storage).description();
    case Kind::Array:
        // This method is const, so the const overload is chosen and printing does not detach the
        // box.
        return SysDescribe(*array());
    case Kind::Dictionary:
        return SysDescribe(*dictionary());
    case Kind::Error:
        return error()->description();
    case Kind::Object:
        return object()->description();
    }
    return {};
}

} // namespace ludora
