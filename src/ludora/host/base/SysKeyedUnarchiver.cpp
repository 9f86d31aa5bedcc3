/*
 * Decodes a keyed archive from CBOR and rebuilds its objects, limited to the classes the caller
 * registers plus SysError. The reader hands a tagged object to readObject, which checks the class
 * name, gathers the items into a SysCoder and lets the new object fill itself from it. Items that
 * are objects themselves come back through the same callback, so inner objects are finished before
 * the one that holds them. The outer map is checked last, and only the value under root is
 * returned.
 */
#include "ludora/host/base/SysPropertyList.h"

#include "ludora/host/base/SysCBORReader.h"

#include <limits>

namespace ludora {

namespace {

std::optional<SysValue> makeError(SysCBORReader& reader, const SysCoder& coder) {
    const SysValue* domain = coder.decodeObject("domain");
    const SysValue* code = coder.decodeObject("code");
    const SysValue* userInfo = coder.decodeObject("userInfo");
    // The code may come as a UInt too, as long as int64 can hold it: 9223372036854775807 passes,
    // one more is refused.
    bool codeFits = code && (code->kind() == SysValue::Kind::Int ||
                             (code->kind() == SysValue::Kind::UInt &&
                              code->uint64Value() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())));
    if (!domain || !domain->string() || !codeFits || (userInfo && !userInfo->dictionary())) {
        reader.fail(SysPropertyListErrorCorrupt, "An archived error lacks its domain or code.");
        return std::nullopt;
    }
    std::optional<SysDictionary> info;
    // userInfo is optional, as the archiver leaves it out when the error has none.
    if (userInfo)
        info = *userInfo->dictionary();
    return SysValue(SysError::make(*domain->string(), code->int64Value(), std::move(info)));
}

// Reads [class name, {key: item...}] after its tag, and makes the object.
std::optional<SysValue> readObject(SysCBORReader& reader, std::size_t depth, const SysClassRegistry& allowed) {
    SysCBORReader::Head head;
    if (!reader.readHead(head))
        return std::nullopt;
    if (head.type != SysCBORReader::Head::Type::Array || head.number != 2) {
        reader.fail(SysPropertyListErrorCorrupt, "An archived object is not a class name and its keys.");
        return std::nullopt;
    }
    auto className = reader.readText();
    if (!className)
        return std::nullopt;
    const bool isError = *className == "SysError";
    // The class is settled before its keys are read, so the items of a class that is not allowed
    // are not decoded. SysError needs no registration and leaves factory null.
    const SysClassRegistry::Factory* factory = isError ? nullptr : allowed.find(*className);
    if (!isError && !factory) {
        reader.fail(SysPropertyListErrorClassNotAllowed, "The archive holds an object of a class that is not allowed.");
        return std::nullopt;
    }
    if (!reader.readHead(head))
        return std::nullopt;
    if (head.type != SysCBORReader::Head::Type::Map) {
        reader.fail(SysPropertyListErrorCorrupt, "An archived object's keys are not a map.");
        return std::nullopt;
    }
    // The count comes from the data, so it must pass the reader's check before it drives the loop.
    if (!reader.checkCount(head.number))
        return std::nullopt;
    SysCoder coder;
    for (std::uint64_t index = 0; index < head.number; ++index) {
        auto key = reader.readText();
        auto item = key ? reader.readValue(depth) : std::nullopt;
        if (!item)
            return std::nullopt;
        coder.encodeObject(*key, *item);
    }
    // Has to return before the factory call below, since factory is null for an error.
    if (isError)
        return makeError(reader, coder);
    Ref<SysObject> object = (*factory)();
    auto* coding = dynamic_cast<SysCoding*>(object.get());
    if (!coding) {
        reader.fail(SysPropertyListErrorClassNotAllowed, "The class " + *className + " cannot be read from archives.");
        return std::nullopt;
    }
    coding->initWithCoder(coder);
    return SysValue(std::move(object));
}

} // namespace

std::optional<SysValue> SysKeyedUnarchiver::unarchive(const SysData& data, const SysClassRegistry& allowed,
                                                      Ref<SysError>* error, const SysReadLimits& limits) {
    SysCBORReader reader(data, limits,
                         [&allowed](SysCBORReader& r, std::size_t depth) { return readObject(r, depth, allowed); });
    Ref<SysError> failure;
    auto document = reader.readDocument(&failure);
    if (document) {
        // Readable CBOR still counts as an archive only with the right archiver name, version 1
        // and a root.
        const SysValue* archiver = (*document)["archiver"];
        const SysValue* version = (*document)["version"];
        const SysValue* root = (*document)["root"];
        if (archiver && archiver->string() && *archiver->string() == "SysKeyedArchiver" && version &&
            version->kind() == SysValue::Kind::Int && version->int64Value() == 1 && root)
            return *root;
        failure = SysPropertyListError(SysPropertyListErrorCorrupt, "The data is not a keyed archive.");
    }
    // The caller's error is written on failure only, and the pointer may be null.
    if (error)
        *error = failure;
    return std::nullopt;
}

} // namespace ludora
