#pragma once

#include "ludora/host/base/SysValue.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The process's view of its defaults: its own domain of the preference store,
/// then each suite added, in the order they were added.
class SysUserDefaults {
public:
    /// The process's defaults. Its own domain is named after the program.
    static SysUserDefaults& standard();

    explicit SysUserDefaults(std::string domain);

    const std::string& domain() const { return _domain; }
    /// Adds a domain to search after the process's own; adding one twice does nothing.
    void addSuiteNamed(std::string suite);

    /// The first value found for `key`, after picking up changes of other processes.
    std::optional<SysValue> objectForKey(std::string_view key) const;
    /// The value read leniently as a boolean (a number or a text such as "YES"); NO when absent.
    bool boolForKey(std::string_view key) const;
    /// Stores the value in the process's own domain; none removes it.
    void setObjectForKey(std::optional<SysValue> value, std::string_view key);
    /// Writes what was stored and picks up changes of other processes.
    void synchronize();

private:
    std::vector<std::string> searchList() const;

    std::string _domain;
    mutable std::mutex _lock;
    std::vector<std::string> _suites;
};

} // namespace ludora
