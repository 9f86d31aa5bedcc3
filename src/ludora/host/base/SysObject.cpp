/*
 * Derives an object's class name from its run-time type and builds the default log text from that
 * name and the object's address.
 */
#include "ludora/host/base/SysObject.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace ludora {

std::string SysTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, and the name has been copied by now; free accepts null
    // after a failure.
    std::free(demangled);
    auto lastColons = name.rfind("::");
    if (lastColons != std::string::npos)
        name.erase(0, lastColons + 2);
    return name;
}

std::string SysObject::className() const {
    return SysTypeName(typeid(*this));
}

std::string SysObject::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + " " + address + ">";
}

} // namespace ludora
