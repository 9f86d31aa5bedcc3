/*
 * Turns JSON text into a SysValue by assembling it from the events of the nlohmann parser. Open
 * containers wait on a stack of frames; a finished value goes to the innermost frame, and a closed
 * container becomes a value for the frame below it, until the outermost one lands in the result. A
 * handler that returns false stops the parser. The text size is checked before parsing, depth and
 * item count during it.
 */
#include "ludora/host/base/SysJSONReader.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ludora {

namespace {

/// Builds a value from a JSON parser's events, keeping to the read limits. It
/// needs no recursion, so deep input cannot exhaust the stack.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(const SysReadLimits& limits)
        : _limits(limits) {}

    bool null() override { return add(SysValue()); }
    bool boolean(bool value) override { return add(SysValue(value)); }
    bool number_integer(number_integer_t value) override { return add(SysValue(std::int64_t{value})); }
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t&) override { return add(SysValue(double{value})); }
    bool string(string_t& value) override { return add(SysValue(std::move(value))); }
    bool binary(binary_t&) override { return fail(SysPropertyListErrorCorrupt, "JSON holds no binary values."); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& value) override;
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& exception) override;

    bool fail(std::int64_t code, std::string message);
    const Ref<SysError>& error() const { return _error; }
    SysValue take() { return std::move(_result); }

private:
    // A container still being read. Only one of items and entries is filled, as isObject says; key
    // holds the name that the next value of an object will take.
    struct Frame {
        bool isObject;
        SysArray items;
        SysDictionary entries;
        std::string key;
    };
    bool add(SysValue value);
    bool open(bool isObject);
    bool close();

    SysReadLimits _limits;
    std::vector<Frame> _frames;
    std::size_t _items = 0;
    SysValue _result;
    Ref<SysError> _error;
};

// Returns false in every case, so that a handler can return it directly and stop the parser. The
// first error is kept, so a later, more general one cannot cover the cause.
bool Builder::fail(std::int64_t code, std::string message) {
    if (!_error)
        _error = SysPropertyListError(code, std::move(message));
    return false;
}

bool Builder::number_unsigned(number_unsigned_t value) {
    // Integers that int64 can hold read as signed, as integers of the other forms do.
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return add(SysValue(static_cast<std::int64_t>(value)));
    // Only values from 9223372036854775808 up get here and stay unsigned.
    return add(SysValue(std::uint64_t{value}));
}

bool Builder::key(string_t& value) {
    _frames.back().key = std::move(value);
    return true;
}

bool Builder::parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& exception) {
    return fail(SysPropertyListErrorCorrupt, exception.what());
}

bool Builder::add(SysValue value) {
    // A container counts as one item when it closes, on top of its contents: [1, 2] counts 3, so a
    // limit of 2 refuses it at the closing bracket.
    if (++_items > _limits.maxItems)
        return fail(SysPropertyListErrorLimitExceeded, "The JSON text holds too many items.");
    if (_frames.empty()) {
        _result = std::move(value);
        return true;
    }
    Frame& frame = _frames.back();
    // A repeated key overwrites the earlier value, so the last one wins.
    if (frame.isObject)
        frame.entries.insert_or_assign(std::move(frame.key), std::move(value));
    else
        frame.items.push_back(std::move(value));
    return true;
}

bool Builder::open(bool isObject) {
    // With maxDepth 2, [[1]] is read, and a third opening bracket is refused before a frame is
    // made for it.
    if (_frames.size() >= _limits.maxDepth)
        return fail(SysPropertyListErrorLimitExceeded, "The JSON text is nested too deeply.");
    _frames.push_back(Frame{isObject, {}, {}, {}});
    return true;
}

bool Builder::close() {
    // The frame has to leave the stack before add runs, because add stores into whatever frame is
    // then on top, which must be the parent.
    Frame frame = std::move(_frames.back());
    _frames.pop_back();
    return frame.isObject ? add(SysValue(std::move(frame.entries))) : add(SysValue(std::move(frame.items)));
}

} // namespace

std::optional<SysValue> SysJSONReader::parse(std::string_view text, Ref<SysError>* error, const SysReadLimits& limits) {
    if (text.size() > limits.maxBytes) {
        if (error)
            *error = SysPropertyListError(SysPropertyListErrorLimitExceeded, "The JSON text is too large.");
        return std::nullopt;
    }
    Builder builder(limits);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& exception) {
        builder.fail(SysPropertyListErrorCorrupt, exception.what());
    }
    if (parsed && !builder.error())
        return builder.take();
    if (error)
        *error = builder.error() ? builder.error()
                                 : SysPropertyListError(SysPropertyListErrorCorrupt, "The JSON text does not parse.");
    return std::nullopt;
}

} // namespace ludora
