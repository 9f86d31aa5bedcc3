/*
 * Turns one CBOR document into a SysValue by recursive descent over libcbor's streaming decoder.
 * Each readHead call decodes one item head into a Head through the callback table and moves
 * _position past it; readValue then picks the conversion and recurses for arrays, maps and tags.
 * Limits on size, depth and item count, and checks of claimed lengths, stop bad input early. A
 * failure is recorded in _error and passed up as nullopt, and readDocument hands the error out at
 * the end.
 */
#include "ludora/host/base/SysCBORReader.h"

#include "ludora/host/base/SysCBORWriter.h"

#include <algorithm>
#include <cbor.h>
#include <limits>

namespace ludora {

namespace {

using Head = SysCBORReader::Head;

// The decoder reports each head through these; the context is the Head to fill.
Head& headOf(void* context) {
    return *static_cast<Head*>(context);
}
void setNumber(void* context, Head::Type type, std::uint64_t number) {
    headOf(context).type = type;
    headOf(context).number = number;
}

const cbor_callbacks& callbacks() {
    static const cbor_callbacks* table = [] {
        // Starting from libcbor's do-nothing callbacks means that an item kind not set below
        // leaves the Head as readHead reset it.
        auto* c = new cbor_callbacks(cbor_empty_callbacks);
        c->uint8 = [](void* x, std::uint8_t v) {
            setNumber(x, Head::Type::Unsigned, v);
        };
        c->uint16 = [](void* x, std::uint16_t v) {
            setNumber(x, Head::Type::Unsigned, v);
        };
        c->uint32 = [](void* x, std::uint32_t v) {
            setNumber(x, Head::Type::Unsigned, v);
        };
        c->uint64 = [](void* x, std::uint64_t v) {
            setNumber(x, Head::Type::Unsigned, v);
        };
        c->negint8 = [](void* x, std::uint8_t v) {
            // CBOR stores a negative integer as the v in -1 - v. The raw v is kept here and
            // converted by the readers: -10 arrives as 9.
            setNumber(x, Head::Type::Negative, v);
        };
        c->negint16 = [](void* x, std::uint16_t v) {
            setNumber(x, Head::Type::Negative, v);
        };
        c->negint32 = [](void* x, std::uint32_t v) {
            setNumber(x, Head::Type::Negative, v);
        };
        c->negint64 = [](void* x, std::uint64_t v) {
            setNumber(x, Head::Type::Negative, v);
        };
        c->byte_string = [](void* x, cbor_data bytes, std::size_t length) {
            setNumber(x, Head::Type::Bytes, length);
            // Points into the input without copying; the readers build their own string or data
            // from it, using number as the length.
            headOf(x).bytes = bytes;
        };
        c->string = [](void* x, cbor_data bytes, std::size_t length) {
            setNumber(x, Head::Type::Text, length);
            headOf(x).bytes = bytes;
        };
        c->array_start = [](void* x, std::size_t count) {
            setNumber(x, Head::Type::Array, count);
        };
        c->map_start = [](void* x, std::size_t count) {
            setNumber(x, Head::Type::Map, count);
        };
        c->tag = [](void* x, std::uint64_t tag) {
            setNumber(x, Head::Type::Tag, tag);
        };
        c->float2 = [](void* x, float v) {
            headOf(x).type = Head::Type::Real, headOf(x).real = v;
        };
        c->float4 = [](void* x, float v) {
            headOf(x).type = Head::Type::Real, headOf(x).real = v;
        };
        c->float8 = [](void* x, double v) {
            headOf(x).type = Head::Type::Real, headOf(x).real = v;
        };
        c->boolean = [](void* x, bool v) {
            headOf(x).type = Head::Type::Bool, headOf(x).boolean = v;
        };
        c->null = [](void* x) {
            headOf(x).type = Head::Type::Null;
        };
        // Indefinite lengths, undefined and breaks stay Type::Other: the form does not use them.
        return c;
    }();
    return *table;
}

} // namespace

// Keeps the first error only, so the failure nearest the cause is the one reported and later ones
// cannot replace it.
void SysCBORReader::fail(std::int64_t code, std::string message) {
    if (!_error)
        _error = SysPropertyListError(code, std::move(message));
}

bool SysCBORReader::readHead(Head& head) {
    // Clears what an earlier item left. A kind without a callback then stays Other and is refused
    // below.
    head = Head{};
    if (_position >= _data.size()) {
        fail(SysPropertyListErrorCorrupt, "The data ends inside a value.");
        return false;
    }
    cbor_decoder_result result =
        cbor_stream_decode(_data.data() + _position, _data.size() - _position, &callbacks(), &head);
    // This also covers a text or byte string whose stated length runs past the end, so a Head that
    // is accepted has its whole payload in the input.
    if (result.status == CBOR_DECODER_NEDATA) {
        fail(SysPropertyListErrorCorrupt, "The data ends inside a value.");
        return false;
    }
    if (result.status != CBOR_DECODER_FINISHED || head.type == Head::Type::Other) {
        fail(SysPropertyListErrorCorrupt, "The data holds an item of a kind that values do not use.");
        return false;
    }
    // Moves on only after success. For texts and byte strings, read includes the payload; for
    // arrays, maps and tags it covers the head alone, so the next read starts at the first content
    // item.
    _position += result.read;
    return true;
}

bool SysCBORReader::countItem() {
    // Exactly maxItems items are allowed. Containers count as well as their contents, so [1, 2]
    // counts as 3. The total runs over the whole document, not per container.
    if (++_items > _limits.maxItems) {
        fail(SysPropertyListErrorLimitExceeded, "The data holds too many items.");
        return false;
    }
    return true;
}

bool SysCBORReader::checkCount(std::uint64_t count) {
    // Each item takes at least one byte, so a count above the bytes left cannot be honest: an
    // array claiming 1000 items with 10 bytes left fails here, before its loop starts.
    if (count > _data.size() - _position) {
        fail(SysPropertyListErrorCorrupt, "The data claims more items than it holds.");
        return false;
    }
    return true;
}

// Reads map keys. They bypass readValue, so they do not add to the item count, and a key of
// another type fails the document.
std::optional<std::string> SysCBORReader::readText() {
    Head head;
    if (!readHead(head))
        return std::nullopt;
    if (head.type != Head::Type::Text) {
        fail(SysPropertyListErrorCorrupt, "A text was expected.");
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(head.bytes), head.number);
}

std::optional<SysValue> SysCBORReader::readValue(std::size_t depth) {
    // The outermost value has depth 0 and contents are one deeper than their container. With
    // maxDepth 2, [[1]] passes, its number being at depth 2, and one more array around it fails.
    // This bounds the recursion and so the use of the stack.
    if (depth > _limits.maxDepth) {
        fail(SysPropertyListErrorLimitExceeded, "The data is nested too deeply.");
        return std::nullopt;
    }
    Head head;
    if (!countItem() || !readHead(head))
        return std::nullopt;
    switch (head.type) {
    case Head::Type::Unsigned:
        // Numbers that fit become int64, so ordinary integers have one signed form; only those
        // from 2^63 upwards stay unsigned.
        if (head.number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return SysValue(static_cast<std::int64_t>(head.number));
        return SysValue(head.number);
    case Head::Type::Negative:
        // The value is -1 - number, which int64 holds only for numbers up to INT64_MAX.
        if (head.number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(SysPropertyListErrorCorrupt, "A negative integer is out of range.");
            return std::nullopt;
        }
        // Negating before subtracting keeps each step in range: for number INT64_MAX it gives
        // -INT64_MAX, then INT64_MIN.
        return SysValue(-static_cast<std::int64_t>(head.number) - 1);
    case Head::Type::Bytes:
        return SysValue(SysData(head.bytes, head.number));
    case Head::Type::Text:
        return SysValue(std::string(reinterpret_cast<const char*>(head.bytes), head.number));
    case Head::Type::Array:
        return readArray(head.number, depth);
    case Head::Type::Map:
        return readMap(head.number, depth);
    case Head::Type::Tag:
        return readTagged(head.number, depth);
    case Head::Type::Real:
        return SysValue(head.real);
    case Head::Type::Bool:
        return SysValue(head.boolean);
    // Only a null gets this far, since readHead has already refused Other; both leave the switch
    // for the failure below.
    case Head::Type::Null:
    case Head::Type::Other:
        break;
    }
    fail(SysPropertyListErrorCorrupt, "The data holds a null, which values do not carry.");
    return std::nullopt;
}

std::optional<SysValue> SysCBORReader::readArray(std::uint64_t count, std::size_t depth) {
    if (!checkCount(count))
        return std::nullopt;
    SysArray items;
    // A claimed count is only checked against the bytes left, and every level of nesting may claim
    // them all; reserving it would let a small input ask for a great deal of memory. Grow as items come.
    items.reserve(std::min<std::uint64_t>(count, 256));
    for (std::uint64_t index = 0; index < count; ++index) {
        auto item = readValue(depth + 1);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return SysValue(std::move(items));
}

// The first checkCount bounds count by the bytes left, so the doubling in the second cannot wrap
// round. Alone, the second would let 2^63 + 1 pass as 2.
std::optional<SysValue> SysCBORReader::readMap(std::uint64_t count, std::size_t depth) {
    // Each entry takes at least two bytes.
    if (!checkCount(count) || !checkCount(count * 2))
        return std::nullopt;
    SysDictionary entries;
    for (std::uint64_t index = 0; index < count; ++index) {
        auto key = readText();
        if (!key)
            return std::nullopt;
        auto item = readValue(depth + 1);
        if (!item)
            return std::nullopt;
        // When a key comes twice, the later value replaces the earlier one.
        entries.insert_or_assign(std::move(*key), std::move(*item));
    }
    return SysValue(std::move(entries));
}

std::optional<SysValue> SysCBORReader::readTagged(std::uint64_t tag, std::size_t depth) {
    // The number under a date tag is read directly as a head, so it adds neither to the item count
    // nor to the depth; the tag itself was counted by readValue.
    if (tag == SysCBORTagEpochDate) {
        Head head;
        if (!readHead(head))
            return std::nullopt;
        switch (head.type) {
        case Head::Type::Real:
            return SysValue(SysDate{head.real});
        case Head::Type::Unsigned:
            return SysValue(SysDate{static_cast<double>(head.number)});
        case Head::Type::Negative:
            // Worked out in double, so numbers beyond int64 cause no overflow here, unlike plain
            // negative integers. A stored 0 gives -1 second.
            return SysValue(SysDate{-1.0 - static_cast<double>(head.number)});
        default:
            fail(SysPropertyListErrorCorrupt, "A date is not a number.");
            return std::nullopt;
        }
    }
    // The callback continues on this same reader, from just after the tag, one level deeper.
    // Without a callback, the tag is refused like an unknown one.
    if (tag == SysCBORTagTypedObject && _objects)
        return _objects(*this, depth + 1);
    fail(SysPropertyListErrorCorrupt, "The data holds a tag that values do not use.");
    return std::nullopt;
}

std::optional<SysValue> SysCBORReader::readDocument(Ref<SysError>* error) {
    std::optional<SysValue> value;
    if (_data.size() > _limits.maxBytes)
        fail(SysPropertyListErrorLimitExceeded, "The data is too large.");
    else
        value = readValue(0);
    // Exactly one value must fill the data. The test is made only when a value was read, as after
    // a failure _position may stand anywhere.
    if (value && _position != _data.size())
        fail(SysPropertyListErrorCorrupt, "The data goes on after its value.");
    // Checked last because trailing data sets the error after a value was already built; that
    // value is then dropped. The error pointer may be null, and it is left untouched on success.
    if (_error) {
        if (error)
            *error = _error;
        return std::nullopt;
    }
    return value;
}

} // namespace ludora
