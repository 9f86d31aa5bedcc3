#pragma once

#include "ludora/host/base/SysValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ludora {

class SysCoder;

/// An object that can be kept in a keyed archive: its class name and a set of keyed values.
class SysCoding {
public:
    virtual ~SysCoding() = default;
    /// Writes the object's keyed values.
    virtual void encodeWithCoder(SysCoder& coder) const = 0;
    /// Reads them into an object just made empty by its class's factory.
    virtual void initWithCoder(const SysCoder& coder) = 0;
};

/// The keyed values of one archived object, in the order they were written.
/// Values may themselves hold objects that adopt SysCoding; the archiver
/// turns those into nested coders.
class SysCoder {
public:
    void encodeObject(std::string_view key, const SysValue& value);
    /// The value under `key`, or nullptr when the archive has none.
    const SysValue* decodeObject(std::string_view key) const;

    /// Keys and values in writing order.
    const std::vector<std::pair<std::string, SysValue>>& entries() const { return _entries; }
    std::vector<std::pair<std::string, SysValue>>& entries() { return _entries; }

private:
    std::vector<std::pair<std::string, SysValue>> _entries;
};

/// The classes that an archive may name, each with a factory that makes an empty object.
/// Anything not listed here is refused when reading.
class SysClassRegistry {
public:
    using Factory = std::function<Ref<SysObject>()>;
    void add(std::string className, Factory factory) { _factories[std::move(className)] = std::move(factory); }
    const Factory* find(std::string_view className) const {
        auto found = _factories.find(className);
        return found == _factories.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

} // namespace ludora
