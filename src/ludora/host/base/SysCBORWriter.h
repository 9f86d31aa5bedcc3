#pragma once

#include "ludora/host/base/SysPropertyList.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ludora {

/// Writes values in the binary form (CBOR, definite lengths only). Errors and
/// objects are left to a hook; without one they cannot be written.
class SysCBORWriter {
public:
    /// Writes an error or object at `depth`; answers false when it cannot.
    using ObjectWriter = std::function<bool(SysCBORWriter& writer, const SysValue& value, std::size_t depth)>;

    /// The bounds keep the output within what a reader with the default limits accepts. They matter for
    /// objects, which can hold themselves or share a child many times over.
    explicit SysCBORWriter(ObjectWriter objects = nullptr, const SysReadLimits& limits = {})
        : _objects(std::move(objects))
        , _maxDepth(limits.maxDepth)
        , _maxItems(limits.maxItems) {}

    /// Writes `value` and everything in it; false when some part cannot be carried or the bounds are passed.
    bool write(const SysValue& value, std::size_t depth = 0);

    void writeUnsigned(std::uint64_t value);
    void writeSigned(std::int64_t value);
    void writeText(std::string_view text);
    void writeBytes(const SysData& data);
    void writeArrayStart(std::size_t count);
    void writeMapStart(std::size_t count);
    void writeTag(std::uint64_t tag);

    SysData take() { return SysData(std::move(_bytes)); }

private:
    template <class Encode> void head(Encode encode);

    std::vector<std::uint8_t> _bytes;
    ObjectWriter _objects;
    std::size_t _maxDepth;
    std::size_t _maxItems;
    std::size_t _items = 0;
};

/// The tag of an epoch-based date (seconds since 1970 as a number).
inline constexpr std::uint64_t SysCBORTagEpochDate = 1;
/// The tag of an object with its type name: [class name, {key: value...}].
inline constexpr std::uint64_t SysCBORTagTypedObject = 27;

} // namespace ludora
