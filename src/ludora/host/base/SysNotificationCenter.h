#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ludora {

struct SysNotification {
    std::string name;
    /// The object that posted the notice, or none.
    Ref<SysObject> object;
    SysDictionary userInfo;
};

class SysNotificationCenter;

/// One registration. It ends when this handle is destroyed or `cancel` is called,
/// so an observer that keeps it as a member stops observing with its own end.
class SysSubscription {
public:
    SysSubscription() = default;
    SysSubscription(SysSubscription&&) noexcept = default;
    SysSubscription& operator=(SysSubscription&& other) noexcept;
    SysSubscription(const SysSubscription&) = delete;
    SysSubscription& operator=(const SysSubscription&) = delete;
    ~SysSubscription() { cancel(); }

    void cancel();
    bool isActive() const;

private:
    friend class SysNotificationCenter;
    struct Entry;
    explicit SysSubscription(std::shared_ptr<Entry> entry)
        : _entry(std::move(entry)) {}
    std::shared_ptr<Entry> _entry;
};

/// Notices by name. Posting delivers synchronously on the posting thread, unless
/// the observer named a queue to run on.
class SysNotificationCenter {
public:
    using Handler = std::function<void(const SysNotification&)>;

    static SysNotificationCenter& defaultCenter();

    /// Observes notices named `name` (every name when empty) from `object` (any object when null).
    /// `owner`, when given, lets `removeObserver` end every registration it made.
    [[nodiscard]] SysSubscription addObserver(std::string name, const SysObject* object, Handler handler,
                                              Ref<SysQueue> queue = nullptr, const void* owner = nullptr);
    /// Ends every registration made with `owner`, also while a notice is being delivered.
    void removeObserver(const void* owner);

    void post(const SysNotification& notification);
    void post(std::string name, Ref<SysObject> object = nullptr, SysDictionary userInfo = {}) {
        post(SysNotification{std::move(name), std::move(object), std::move(userInfo)});
    }

private:
    std::mutex _lock;
    std::vector<std::shared_ptr<SysSubscription::Entry>> _entries;
    friend class SysSubscription;
};

// Notices of the host application.
inline constexpr const char* SysApplicationDidEnterBackgroundNotification = "SysApplicationDidEnterBackground";
inline constexpr const char* SysApplicationWillEnterForegroundNotification = "SysApplicationWillEnterForeground";
inline constexpr const char* SysCurrentLocaleDidChangeNotification = "SysCurrentLocaleDidChange";
/// Posted after the status bar, and so the interface, has turned (SysScreen::statusBarOrientation).
inline constexpr const char* SysApplicationDidChangeStatusBarOrientationNotification =
    "SysApplicationDidChangeStatusBarOrientation";
/// Posted after every memory cache of the process has been emptied (SysApplication::didReceiveMemoryWarning).
inline constexpr const char* SysApplicationDidReceiveMemoryWarningNotification =
    "SysApplicationDidReceiveMemoryWarning";

} // namespace ludora
