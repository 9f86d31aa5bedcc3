#pragma once

#include "ludora/host/base/SysPropertyList.h"

#include <functional>
#include <string>

namespace ludora {

/// Reads the binary form from outside bytes. It never trusts a claimed length:
/// every count is checked against the bytes that remain, and depth and item
/// count are bounded by the limits. Typed objects (tag 27) are left to a hook;
/// without one they are refused.
class SysCBORReader {
public:
    /// One item's head as the decoder saw it.
    struct Head {
        enum class Type { Unsigned, Negative, Bytes, Text, Array, Map, Tag, Real, Bool, Null, Other };
        Type type = Type::Other;
        std::uint64_t number = 0; // the integer, count or tag
        const std::uint8_t* bytes = nullptr;
        double real = 0;
        bool boolean = false;
    };
    /// Reads the object whose tag has just been read; answers nothing after calling fail().
    using ObjectReader = std::function<std::optional<SysValue>(SysCBORReader& reader, std::size_t depth)>;

    SysCBORReader(const SysData& data, const SysReadLimits& limits, ObjectReader objects = nullptr)
        : _data(data)
        , _limits(limits)
        , _objects(std::move(objects)) {}

    /// Reads one value that fills all of the bytes.
    std::optional<SysValue> readDocument(Ref<SysError>* error);

    /// Reads one value at `depth` (counted against the depth limit).
    std::optional<SysValue> readValue(std::size_t depth);
    /// Reads one head; false, after fail(), for bytes that hold none.
    bool readHead(Head& head);
    /// Reads a text item.
    std::optional<std::string> readText();
    /// Counts one item against the limit; false, after fail(), when over it.
    bool countItem();
    /// Checks that `count` items of at least one byte each can still follow.
    bool checkCount(std::uint64_t count);

    /// Records the first failure; later ones keep it.
    void fail(std::int64_t code, std::string message);
    bool failed() const { return _error != nullptr; }

private:
    std::optional<SysValue> readArray(std::uint64_t count, std::size_t depth);
    std::optional<SysValue> readMap(std::uint64_t count, std::size_t depth);
    std::optional<SysValue> readTagged(std::uint64_t tag, std::size_t depth);

    const SysData& _data;
    SysReadLimits _limits;
    ObjectReader _objects;
    std::size_t _position = 0;
    std::size_t _items = 0;
    Ref<SysError> _error;
};

} // namespace ludora
