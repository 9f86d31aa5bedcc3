#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class SysScrollView;

/// What a scroll view tells about its scrolling; every call is optional. A drag ends with
/// `scrollViewDidEndDraggingWillDecelerate`, and when that says it will glide on, with
/// `scrollViewDidEndDecelerating` once it rests. Wheel and key scrolling end with one of the two as well.
class SysScrollViewDelegate {
public:
    virtual ~SysScrollViewDelegate() = default;

    /// After every change of the content offset, whoever made it.
    virtual void scrollViewDidScroll(const Ref<SysScrollView>&) {}
    virtual void scrollViewWillBeginDragging(const Ref<SysScrollView>&) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool /*decelerate*/) {}
    virtual void scrollViewDidEndDecelerating(const Ref<SysScrollView>&) {}
    /// After an animated `setContentOffsetAnimated` or `scrollRectToVisible` has arrived.
    virtual void scrollViewDidEndScrollingAnimation(const Ref<SysScrollView>&) {}
};

} // namespace ludora
