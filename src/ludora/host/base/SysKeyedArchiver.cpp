/*
 * Encodes a value tree as CBOR: a map with the archiver's name, version 1 and the root. For
 * objects and errors the writer calls back into writeObject, which writes a tagged pair of class
 * name and key map and hands the items to the writer one level deeper. A failure on the way down
 * gives up the whole archive.
 */
#include "ludora/host/base/SysPropertyList.h"

#include "ludora/host/base/SysCBORWriter.h"

namespace ludora {

namespace {

bool writeError(SysCBORWriter& writer, const SysError& error, std::size_t depth) {
    writer.writeTag(SysCBORTagTypedObject);
    writer.writeArrayStart(2);
    writer.writeText("SysError");
    writer.writeMapStart(error.userInfo() ? 3 : 2);
    writer.writeText("domain");
    writer.writeText(error.domain());
    writer.writeText("code");
    writer.writeSigned(error.code());
    if (!error.userInfo())
        return true;
    writer.writeText("userInfo");
    return writer.write(SysValue(*error.userInfo()), depth + 1);
}

bool writeObject(SysCBORWriter& writer, const SysValue& value, std::size_t depth) {
    Ref<SysObject> object = value.error() ? value.error() : value.object();
    // Errors have their own layout, so they are picked out before the SysCoding test; a null
    // object fails both casts and returns false.
    if (auto* error = dynamic_cast<const SysError*>(object.get()))
        return writeError(writer, *error, depth);
    auto* coding = dynamic_cast<const SysCoding*>(object.get());
    if (!coding)
        return false;
    SysCoder coder;
    coding->encodeWithCoder(coder);
    // The map head carries its length ahead of the entries, so nulls are left out of the count
    // first: {a: 1, b: null} gives a head of 1 and then only a. Both loops must skip the same
    // entries.
    std::size_t count = 0;
    for (const auto& entry : coder.entries())
        count += entry.second.isNull() ? 0 : 1;
    writer.writeTag(SysCBORTagTypedObject);
    writer.writeArrayStart(2);
    writer.writeText(object->className());
    writer.writeMapStart(count);
    for (const auto& [key, item] : coder.entries()) {
        // A null stands for "no value", which the archive spells by leaving the key out.
        if (item.isNull())
            continue;
        writer.writeText(key);
        if (!writer.write(item, depth + 1))
            return false;
    }
    return true;
}

} // namespace

std::optional<SysData> SysKeyedArchiver::archivedData(const SysValue& root) {
    // The writer keeps to what a reader allows by default, which also stops an object that holds itself.
    SysCBORWriter writer(writeObject);
    writer.writeMapStart(3);
    writer.writeText("archiver");
    writer.writeText("SysKeyedArchiver");
    writer.writeText("version");
    writer.writeUnsigned(1);
    writer.writeText("root");
    // The root already sits inside the outer map, hence depth 1.
    if (!writer.write(root, 1))
        return std::nullopt;
    return writer.take();
}

} // namespace ludora
