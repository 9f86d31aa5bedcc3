#pragma once

#include <string_view>

namespace ludora {

/// The identity of an action sent up the responder chain. Only its address matters; the
/// name is for logs.
class SysActionKey {
public:
    explicit constexpr SysActionKey(std::string_view name)
        : _name(name) {}
    SysActionKey(const SysActionKey&) = delete;
    SysActionKey& operator=(const SysActionKey&) = delete;
    constexpr std::string_view name() const { return _name; }

private:
    std::string_view _name;
};

/// An action whose handlers take `Args`: declare one as a constant
/// (`inline const SysAction<int> setTimeScope{"setTimeScope:"};`) and every responder that
/// handles it, and every sender, agrees on the arguments.
template <class... Args> class SysAction : public SysActionKey {
public:
    explicit constexpr SysAction(std::string_view name)
        : SysActionKey(name) {}
};

} // namespace ludora
