#pragma once

#include "ludora/host/base/SysError.h"

#include <functional>

namespace ludora {

/// A screen that loads its contents. The content-update machinery of the view controllers asks for the
/// work through it and joins requests made close together into one update.
class LDContentRefresh {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;

    virtual ~LDContentRefresh() = default;

    /// Does the loading work, then calls the handler once.
    virtual void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) = 0;
    /// Drops the loaded contents, so that the next appearance loads afresh.
    virtual void _ldResetContents() = 0;

    /// A screen with a request of its own answers true and calls the handler (when given) once its
    /// contents are up to date. The default leaves the request to the shared machinery (false).
    virtual bool _ldSetContentsNeedUpdateWithHandler(const std::function<void()>& handler) { return false; }
    /// Answers true when the screen forgets its last update by itself; the default leaves it to the
    /// shared machinery (false).
    virtual bool _ldForceNextContentUpdate() { return false; }
};

} // namespace ludora
