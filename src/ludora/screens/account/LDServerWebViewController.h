#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysMutableURLRequest.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/web/SysWebEngine.h"
#include "ludora/host/web/SysWebViewDelegate.h"
#include "ludora/tables/LDViewController.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class LDBackgroundView;
class SysBarButtonItem;
class LDPhotoPicker;
class SysWebView;

/// The tags of the alerts a web screen shows.
enum class LDServerWebAlertTag : int { error = 1001, confirm = 1002, prompt = 1003 };

/// The base of the screens that show a page of the service. The page drives the screen by going to
/// addresses that begin with a command word ("navbar:", "confirm:", "prompt:", "photo:",
/// "contacts:", "ludora:", "external-"): the screen sets its bar, asks the player and calls the
/// page back, starts the photo flow or the contacts upload, signs in again, or ends.
///
/// The service's origin is the scheme, host and port of the address given to `loadURL`. Only
/// requests to that origin carry the player's credentials, and only pages of that origin are
/// obeyed: a link or redirect elsewhere still loads, with the plain headers, but its commands are
/// dropped.
class LDServerWebViewController : public LDViewController, public SysWebViewDelegate, public SysAlertViewDelegate {
public:
    using CompletionHandler = std::function<void()>;

    /// `playerID` starts as the local player's.
    LDServerWebViewController();
    ~LDServerWebViewController() override;

    /// How the screens make their web view's engine; none (the default) uses the shared browser.
    /// Tests give a scripted engine here.
    static void setWebEngineFactory(std::function<Ref<SysWebEngine>()> factory);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation from) override;

    /// Loads the page with the library's headers; none shows the error alert. The address also
    /// names the service's origin from now on.
    void loadURL(const std::optional<std::string>& url);
    /// Ends the screen on a later turn of the main queue: the completion handler runs once, or
    /// the screen dismisses its presentation.
    virtual void finish();
    void setHeadersForRequest(SysMutableURLRequest& request) const;
    /// Asks for the password again and reloads `request` with a fresh token.
    void authenticateAndTryURLRequestAgain(const Ref<SysMutableURLRequest>& request);

    bool webViewShouldStartLoadWithRequestNavigationType(const Ref<SysWebView>& webView,
                                                         const Ref<SysMutableURLRequest>& request,
                                                         SysWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(const Ref<SysWebView>& webView) override;
    void webViewDidFinishLoad(const Ref<SysWebView>& webView) override;
    void webViewDidFailLoadWithError(const Ref<SysWebView>& webView, const Ref<SysError>& error) override;

    /// A command value: "--" is "-", "-;" is ":", read once from the left, then percent escapes
    /// undone; none when they are not UTF-8.
    static std::optional<std::string> decodeDashEncodedString(std::string_view text);
    /// The scheme, host and port of `url` as a browser names a document's origin (no default
    /// port); empty for an address without a host.
    static std::string originOfURL(std::string_view url);

    /// The page's final command, split at ":" (the first component is "ludora").
    virtual void processLudoraURLComponents(const std::vector<std::string>& components);
    void parseNavBarURLString(const std::string& text);
    void leftNavButtonPressed();
    void rightNavButtonPressed();
    void showMessageForError(const Ref<SysError>& error);
    void parseAlertURLString(const std::string& text);
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;
    void cancelAlertWithoutDelegateCallback();
    void changePhoto();
    void uploadContacts();

    const Ref<LDBackgroundView>& backgroundView() const { return _backgroundView; }
    const Ref<SysWebView>& webView() const { return _webView; }
    const std::optional<std::string>& okCallback() const { return _okCallback; }
    const std::optional<std::string>& cancelCallback() const { return _cancelCallback; }
    const std::optional<std::string>& leftCallback() const { return _leftCallback; }
    const std::optional<std::string>& rightCallback() const { return _rightCallback; }
    bool addedSheetFrame() const { return _addedSheetFrame; }
    void setAddedSheetFrame(bool added) { _addedSheetFrame = added; }
    const std::optional<std::string>& playerID() const { return _playerID; }
    void setPlayerID(std::optional<std::string> playerID) { _playerID = std::move(playerID); }
    const std::optional<std::string>& authToken() const { return _authToken; }
    void setAuthToken(std::optional<std::string> token) { _authToken = std::move(token); }
    const Ref<SysMutableURLRequest>& previousRequest() const { return _previousRequest; }
    std::int32_t status() const { return _status; }
    void setStatus(std::int32_t status) { _status = status; }
    const std::optional<SysData>& pushToken() const { return _pushToken; }
    void setPushToken(std::optional<SysData> token) { _pushToken = std::move(token); }
    const CompletionHandler& completionHandler() const { return _completionHandler; }
    void setCompletionHandler(CompletionHandler handler) { _completionHandler = std::move(handler); }
    const DwEdgeInsets& backgroundInsets() const { return _backgroundInsets; }
    void setBackgroundInsets(const DwEdgeInsets& insets) { _backgroundInsets = insets; }
    const Ref<SysAlertView>& alert() const { return _alert; }
    const Ref<LDPhotoPicker>& photoPicker() const { return _photoPicker; }
    bool dismissOnAuthenticate() const { return _dismissOnAuthenticate; }
    void setDismissOnAuthenticate(bool dismiss) { _dismissOnAuthenticate = dismiss; }
    /// The origin whose pages the screen obeys; empty before the first `loadURL`.
    const std::string& serviceOrigin() const { return _serviceOrigin; }

protected:
    /// The host's Cancel item, calling `finish`.
    Ref<SysBarButtonItem> makeCancelItem();
    /// The page's script `script`, unless the view has not been made.
    void evaluate(const std::string& script);

private:
    Ref<LDServerWebViewController> me() { return self<LDServerWebViewController>(); }
    /// Whether `request` goes to the service's own origin over https.
    bool isServiceRequest(const SysMutableURLRequest& request) const;
    /// Whether the page shown is one of the service's, so that its commands count.
    bool commandsFromServicePage() const;
    void present(const Ref<SysAlertView>& alert, LDServerWebAlertTag tag);
    Ref<SysBarButtonItem> barItem(const std::string& title, bool focused, bool left);

    Ref<LDBackgroundView> _backgroundView;
    Ref<SysWebView> _webView;
    std::optional<std::string> _okCallback;
    std::optional<std::string> _cancelCallback;
    std::optional<std::string> _leftCallback;
    std::optional<std::string> _rightCallback;
    bool _addedSheetFrame = false;
    std::optional<std::string> _playerID;
    std::optional<std::string> _authToken;
    Ref<SysMutableURLRequest> _previousRequest;
    std::int32_t _status = 0;
    std::optional<SysData> _pushToken;
    CompletionHandler _completionHandler;
    DwEdgeInsets _backgroundInsets;
    Ref<SysAlertView> _alert;
    Ref<LDPhotoPicker> _photoPicker;
    bool _dismissOnAuthenticate = false;
    std::string _serviceOrigin;
};

} // namespace ludora
