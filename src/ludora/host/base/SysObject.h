#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace ludora {

/// A shared object. Every object of the library that is handed around lives in one.
template <class T> using Ref = std::shared_ptr<T>;
/// An unowned reference (a delegate, an observer); lock it for each call.
template <class T> using WeakRef = std::weak_ptr<T>;

/// The root of the library's object classes.
class SysObject : public std::enable_shared_from_this<SysObject> {
public:
    SysObject() = default;
    SysObject(const SysObject&) = delete;
    SysObject& operator=(const SysObject&) = delete;
    virtual ~SysObject() = default;

    /// Set-up that needs the finished object: a virtual call, or handing itself out. `make` calls it once.
    virtual void didConstruct() {}

    /// The class's own name, without namespace ("LDScoreInternal").
    virtual std::string className() const;
    /// Text for logs: "<ClassName 0x...>" unless the class says more.
    virtual std::string description() const;
    /// Identity unless the class defines its own equality.
    virtual bool isEqual(const SysObject& other) const { return this == &other; }
    virtual std::size_t hash() const { return std::hash<const void*>{}(this); }

protected:
    template <class T = SysObject> Ref<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    template <class T = SysObject> Ref<const T> self() const {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
    template <class T = SysObject> WeakRef<T> weakSelf() { return self<T>(); }
};

/// Makes a shared object and lets it finish its set-up.
template <class T, class... Args> Ref<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<SysObject, T>)
        object->didConstruct();
    return object;
}

/// The unqualified name of a type as the compiler spells it.
std::string SysTypeName(const std::type_info& type);

} // namespace ludora
