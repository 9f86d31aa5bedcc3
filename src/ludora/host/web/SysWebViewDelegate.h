#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysMutableURLRequest.h"

namespace ludora {

class SysWebView;

/// How a navigation came about.
enum class SysWebViewNavigationType : int {
    linkClicked = 0,
    formSubmitted = 1,
    backForward = 2,
    reload = 3,
    formResubmitted = 4,
    other = 5,
};

/// What a web view tells and asks its delegate, on the main thread.
class SysWebViewDelegate {
public:
    virtual ~SysWebViewDelegate() = default;

    /// Asked before anything of a main-frame navigation is sent: a load from code (with a copy of
    /// its request), a link, a form, a script's navigation, each hop of a redirect (without the
    /// "x-ld-" fields that went before), and an address of a scheme that the view cannot load
    /// ("navbar:..."), as the page wrote it. The request may be changed here; it goes out with
    /// exactly its fields, method and body. No stops it and leaves the page as it is.
    virtual bool webViewShouldStartLoadWithRequestNavigationType(const Ref<SysWebView>& webView,
                                                                 const Ref<SysMutableURLRequest>& request,
                                                                 SysWebViewNavigationType navigationType) {
        return true;
    }
    /// A load that was allowed has begun; exactly one of the two calls below follows.
    virtual void webViewDidStartLoad(const Ref<SysWebView>& webView) {}
    virtual void webViewDidFinishLoad(const Ref<SysWebView>& webView) {}
    /// An error of SysURLErrorDomain: SysURLErrorCancelled for a load that a newer one replaced,
    /// SysURLErrorNotConnectedToInternet without a network, others for the rest.
    virtual void webViewDidFailLoadWithError(const Ref<SysWebView>& webView, const Ref<SysError>& error) {}
};

} // namespace ludora
