/*
 * Reads settings from an ordered list of preference domains and writes them to the process's own
 * domain alone. The lock guards the suite list; the domain name is set at construction and not
 * changed here.
 */
#include "ludora/host/base/SysUserDefaults.h"

#include "ludora/host/base/SysPreferences.h"

#include <algorithm>
#include <cerrno>

namespace ludora {

SysUserDefaults& SysUserDefaults::standard() {
    // Allocated and not deleted, so it stays usable while other static objects are being
    // destroyed.
    static auto* defaults = new SysUserDefaults(program_invocation_short_name);
    return *defaults;
}

SysUserDefaults::SysUserDefaults(std::string domain)
    : _domain(std::move(domain)) {}

void SysUserDefaults::addSuiteNamed(std::string suite) {
    std::lock_guard guard(_lock);
    if (suite != _domain && std::find(_suites.begin(), _suites.end(), suite) == _suites.end())
        _suites.push_back(std::move(suite));
}

std::vector<std::string> SysUserDefaults::searchList() const {
    std::lock_guard guard(_lock);
    // Returning a copy lets objectForKey call the preference store without holding the lock.
    std::vector<std::string> list{_domain};
    list.insert(list.end(), _suites.begin(), _suites.end());
    return list;
}

std::optional<SysValue> SysUserDefaults::objectForKey(std::string_view key) const {
    for (const auto& domain : searchList()) {
        // Each domain is refreshed just before it is read, and domains after the first hit are
        // left untouched.
        SysPreferences::synchronize(domain);
        if (auto value = SysPreferences::copyValue(key, domain))
            return value;
    }
    return std::nullopt;
}

bool SysUserDefaults::boolForKey(std::string_view key) const {
    auto value = objectForKey(key);
    return value && value->boolValue();
}

void SysUserDefaults::setObjectForKey(std::optional<SysValue> value, std::string_view key) {
    SysPreferences::setValue(key, std::move(value), _domain);
}

void SysUserDefaults::synchronize() {
    SysPreferences::synchronize(_domain);
}

} // namespace ludora
