// The web screens' base: the page's commands, the request headers, the alerts that call the page
// back, signing in again and replaying the refused request, and the screen's end.

#include "ludora/screens/account/LDServerWebViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/controls/LDWebView.h"
#include "ludora/core/LDDevice.h"
#include "ludora/core/LDDigests.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/LDWebRequestHeaders.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/base/SysURL.h"
#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDAddressBook.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDAccountURLRequest.h"
#include "ludora/players/requests/LDSendContactsDataRequest.h"
#include "ludora/screens/account/LDPhotoPicker.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace ludora {

namespace {

const SysAction<> leftNavButtonAction{"serverWebLeftNavButtonPressed"};
const SysAction<> rightNavButtonAction{"serverWebRightNavButtonPressed"};

// The headers that only the service's own pages may see.
constexpr const char* credentialHeaders[] = {"x-ld-device-id", "x-ld-player-id", "x-ld-player-id-hash",
                                             "x-ld-auth-token", "x-ld-push-token"};

std::mutex& factoryLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::function<Ref<SysWebEngine>()>& engineFactory() {
    static auto* factory = new std::function<Ref<SysWebEngine>()>;
    return *factory;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return lowercase(a) == lowercase(b);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

/// Undoes "%XX" escapes; a "%" without two hex digits stays. None when the bytes are not UTF-8.
std::optional<std::string> percentUnescaped(std::string_view text) {
    std::optional<std::string> out = SysStringByRemovingPercentEscapes(text, SysBrokenPercentEscape::keep);
    if (!out || !SysStringIsValidUTF8(*out))
        return std::nullopt;
    return out;
}

/// The leading decimal integer of a status value; 0 when it has none.
std::int32_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    return std::int32_t(negative ? -value : value);
}

/// `text` as one double-quoted literal of the page's script.
std::string scriptStringLiteral(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

/// The value after the command's component `key`, walking from the first as the bar and alert
/// commands do: a value key takes the next component; flags take none.
struct CommandWalk {
    std::vector<std::string> components;
    std::vector<std::string_view> flags;
    std::map<std::string, std::optional<std::string>, std::less<>> values;
    std::vector<std::string> flagsSeen;

    CommandWalk(const std::string& text, std::initializer_list<std::string_view> valueKeys,
                std::initializer_list<std::string_view> flagKeys)
        : components(split(text)) {
        for (std::size_t i = 0; i < components.size(); ++i) {
            const std::string& key = components[i];
            if (std::find(flagKeys.begin(), flagKeys.end(), key) != flagKeys.end()) {
                flagsSeen.push_back(key);
            } else if (std::find(valueKeys.begin(), valueKeys.end(), key) != valueKeys.end() &&
                       i + 1 < components.size()) {
                values[key] = LDServerWebViewController::decodeDashEncodedString(components[i + 1]);
                ++i;
            }
        }
    }
    std::optional<std::string> value(std::string_view key) const {
        auto found = values.find(key);
        return found == values.end() ? std::nullopt : found->second;
    }
    bool flag(std::string_view key) const {
        return std::find(flagsSeen.begin(), flagsSeen.end(), key) != flagsSeen.end();
    }
};

std::optional<std::string> callback(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    return *name + "()";
}

} // namespace

LDServerWebViewController::LDServerWebViewController() {
    _playerID = LDLocalPlayer::localPlayer()->playerID();
    handleAction(leftNavButtonAction, std::function<void()>([this] { leftNavButtonPressed(); }));
    handleAction(rightNavButtonAction, std::function<void()>([this] { rightNavButtonPressed(); }));
}

LDServerWebViewController::~LDServerWebViewController() {
    if (_alert) {
        _alert->setDelegate({});
        _alert->dismissWithClickedButtonIndexAnimated(_alert->cancelButtonIndex(), false);
    }
    if (_backgroundView)
        _backgroundView->setLoadingHandler(nullptr);
    if (_webView)
        _webView->setDelegate({});
}

void LDServerWebViewController::setWebEngineFactory(std::function<Ref<SysWebEngine>()> factory) {
    std::lock_guard guard(factoryLock());
    engineFactory() = std::move(factory);
}

void LDServerWebViewController::loadView() {
    LDViewController::loadView();
    Ref<SysNavigationController> navigation = navigationController();
    if (navigation && navigation->navigationBar())
        _ldApplyThemeNavbarStyle(*navigation->navigationBar(), LDUITheme::sharedTheme(), int(LDNavbarStyle::formSheet));
    if (!_addedSheetFrame && SysScreen::isPad()) {
        _backgroundInsets = navigation ? _ldAddFormSheetFrameImages(navigation) : DwEdgeInsets{};
        _addedSheetFrame = true;
    }
    const Ref<SysView>& root = view();
    root->setBackgroundColor(SysColor::clearColor());

    _backgroundView = make<LDBackgroundView>(root->bounds());
    _backgroundView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    if (_addedSheetFrame)
        set_ldShadowStyle(me(), LDShadowStyle::none);
    root->addSubview(_backgroundView);

    std::function<Ref<SysWebEngine>()> factory;
    {
        std::lock_guard guard(factoryLock());
        factory = engineFactory();
    }
    Ref<SysWebEngine> engine = factory ? factory() : nullptr;
    _webView = engine ? Ref<SysWebView>(make<LDWebView>(DwRect{}, engine)) : Ref<SysWebView>(make<LDWebView>(DwRect{}));
    _webView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    _webView->setDelegate(WeakRef<SysWebViewDelegate>(me()));
    _webView->setHidden(true);
    _webView->setBackgroundColor(SysColor::clearColor());
    _webView->setOpaque(false);
    _webView->setShowsScrollShadow(false);
    _backgroundView->addSubview(_webView);

    WeakRef<LDServerWebViewController> weak = me();
    _backgroundView->setLoadingHandler([weak](bool loading) {
        Ref<LDServerWebViewController> screen = weak.lock();
        if (!screen)
            return;
        if (screen->_webView)
            screen->_webView->setHidden(loading);
        Ref<SysNavigationItem> item = screen->navigationItem();
        if (item->leftBarButtonItem())
            item->leftBarButtonItem()->setEnabled(!loading);
        if (item->rightBarButtonItem())
            item->rightBarButtonItem()->setEnabled(!loading);
    });
    if (_backgroundView->statusLabel())
        _backgroundView->bringSubviewToFront(_backgroundView->statusLabel());
}

void LDServerWebViewController::viewWillAppear(bool animated) {
    LDViewController::viewWillAppear(animated);
    ldAdjustBackgroundForSplitPosition(me());
    DwRect bounds = view()->bounds();
    const DwEdgeInsets& insets = _backgroundInsets;
    _backgroundView->setFrame(DwRect{bounds.origin.x, bounds.origin.y + insets.top, bounds.size.width,
                                     bounds.size.height - insets.top - insets.bottom});
    _webView->setFrame(DwRect{bounds.origin.x + insets.left, bounds.origin.y,
                              bounds.size.width - insets.left - insets.right, bounds.size.height});
}

void LDServerWebViewController::viewWillDisappear(bool animated) {
    LDViewController::viewWillDisappear(animated);
    cancelAlertWithoutDelegateCallback();
}

void LDServerWebViewController::willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                         double duration) {
    LDViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    if (Ref<LDPhotoPicker> picker = _photoPicker)
        picker->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void LDServerWebViewController::didRotateFromInterfaceOrientation(SysInterfaceOrientation from) {
    LDViewController::didRotateFromInterfaceOrientation(from);
    if (Ref<LDPhotoPicker> picker = _photoPicker)
        picker->didRotateFromInterfaceOrientation(from);
}

std::string LDServerWebViewController::originOfURL(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || url.substr(colon + 1, 2) != "//")
        return {};
    std::string scheme = lowercase(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority, port;
    std::size_t portColon = authority.rfind(':');
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty())
        return {};
    if ((scheme == "https" && port == "443") || (scheme == "http" && port == "80"))
        port = {};
    std::string origin = scheme + "://" + lowercase(host);
    if (!port.empty())
        origin += ":" + std::string(port);
    return origin;
}

bool LDServerWebViewController::isServiceRequest(const SysMutableURLRequest& request) const {
    std::optional<SysURL> url = SysURL::parse(request.url());
    return url && equalsIgnoringCase(url->scheme(), "https") && !_serviceOrigin.empty() &&
           originOfURL(request.url()) == _serviceOrigin;
}

bool LDServerWebViewController::commandsFromServicePage() const {
    return _webView && !_serviceOrigin.empty() && originOfURL(_webView->documentOrigin()) == _serviceOrigin;
}

void LDServerWebViewController::loadURL(const std::optional<std::string>& url) {
    view();
    if (!url || !SysURL::parse(*url)) {
        // On the next turn: called as the screen appears, the alert would otherwise go beneath the
        // screen that is being put on the window.
        Ref<LDServerWebViewController> screen = me();
        SysQueue::main()->async([screen] { screen->showMessageForError(nullptr); });
        return;
    }
    _serviceOrigin = originOfURL(*url);
    auto request = make<SysMutableURLRequest>(*url);
    setHeadersForRequest(*request);
    _webView->loadRequest(request);
}

void LDServerWebViewController::setHeadersForRequest(SysMutableURLRequest& request) const {
    Ref<LDPreferences> preferences = LDPreferences::sharedPreferences();
    request.setValueForHTTPHeaderField(LDDevice::currentDevice()->userAgent(), "User-Agent");
    setProcessName(request, std::nullopt);
    setProtocolVersion(request, std::nullopt);
    setBuildVersion(request, std::nullopt);
    setLocale(request, SysLocale::current());
    setDeviceScreenCapabilities(request, std::nullopt);
    setRestrictions(request, preferences);
    if (Ref<LDGame> game = LDGame::currentGame())
        setGameDescriptor(request, game->gameDescriptor());
    if (isServiceRequest(request)) {
        setDeviceUniqueID(request, std::nullopt);
        setPlayerIDAuthToken(request, _playerID, _authToken);
        if (_pushToken)
            ludora::setPushToken(request, _pushToken);
    } else {
        for (const char* field : credentialHeaders)
            request.removeHTTPHeaderField(field);
    }
    setInternal(request, preferences->useInternalHeader());
    request.setHTTPShouldUsePipelining(preferences->HTTPShouldUsePipelining());
}

bool LDServerWebViewController::webViewShouldStartLoadWithRequestNavigationType(
    const Ref<SysWebView>& webView, const Ref<SysMutableURLRequest>& request, SysWebViewNavigationType) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return false;
    const std::string& text = request->url();
    bool command = startsWith(text, "external-") || startsWith(text, "confirm") || startsWith(text, "prompt") ||
                   startsWith(text, "navbar") || startsWith(text, "photo") || startsWith(text, "contacts") ||
                   startsWith(text, "ludora");
    if (command) {
        // A page of another site may not drive the screen: that would let it install an account
        // or upload the contacts.
        if (!commandsFromServicePage()) {
            LD_LOG(LDLogBitDefault, "web screen: a command from a page outside the service is ignored");
            return false;
        }
        if (startsWith(text, "external-"))
            SysApplication::openURL(text.substr(9));
        else if (startsWith(text, "confirm") || startsWith(text, "prompt"))
            parseAlertURLString(text);
        else if (startsWith(text, "navbar"))
            parseNavBarURLString(text);
        else if (startsWith(text, "photo"))
            changePhoto();
        else if (startsWith(text, "contacts"))
            uploadContacts();
        else
            processLudoraURLComponents(split(text));
        return false;
    }
    if (request->valueForHTTPHeaderField("x-ld-device-scale")) {
        _previousRequest = request->mutableCopy();
        return true;
    }
    Ref<SysMutableURLRequest> copy = request->mutableCopy();
    setHeadersForRequest(*copy);
    webView->loadRequest(copy);
    return false;
}

void LDServerWebViewController::webViewDidStartLoad(const Ref<SysWebView>&) {
    _backgroundView->setLoading(true);
}

void LDServerWebViewController::webViewDidFinishLoad(const Ref<SysWebView>&) {
    _backgroundView->setLoading(false);
}

void LDServerWebViewController::webViewDidFailLoadWithError(const Ref<SysWebView>&, const Ref<SysError>& error) {
    _backgroundView->setLoading(false);
    LD_LOG(LDLogBitDefault, "web screen: the page did not load: %@", error ? error->description() : "");
    if (error && error->is(SysURLErrorDomain, SysURLErrorCancelled))
        return;
    showMessageForError(error);
}

std::optional<std::string> LDServerWebViewController::decodeDashEncodedString(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-' && i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == ';')) {
            out.push_back(text[i + 1] == '-' ? '-' : ':');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return percentUnescaped(out);
}

void LDServerWebViewController::processLudoraURLComponents(const std::vector<std::string>& components) {
    auto valueOf = [&](std::string_view key) -> const std::string* {
        for (std::size_t i = 1; i < components.size(); ++i)
            if (components[i] == key)
                return i + 1 < components.size() ? &components[i + 1] : nullptr;
        return nullptr;
    };
    if (const std::string* status = valueOf("status")) {
        _status = leadingInteger(*status);
        if (_status == 5013) {
            finish();
        } else if (_status == 5000 && _previousRequest) {
            authenticateAndTryURLRequestAgain(_previousRequest);
        } else if (_status != 0) {
            showMessageForError(nullptr);
        }
    }
    if (const std::string* send = valueOf("sendContacts")) {
        std::optional<std::string> decoded = decodeDashEncodedString(*send);
        if (_status == 0 && decoded && *decoded != "no")
            uploadContacts();
    }
}

Ref<SysBarButtonItem> LDServerWebViewController::barItem(const std::string& title, bool focused, bool left) {
    const SysAction<>* action = left ? &leftNavButtonAction : &rightNavButtonAction;
    if (focused)
        return make<LDFocusedBarButtonItem>(title, LDUITheme::sharedTheme(), me(), action);
    auto item = make<SysBarButtonItem>(title, SysBarButtonItemStyle::plain, nullptr);
    item->setTarget(me());
    item->setTargetAction(action);
    return item;
}

Ref<SysBarButtonItem> LDServerWebViewController::makeCancelItem() {
    WeakRef<LDServerWebViewController> weak = me();
    return make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weak](const Ref<SysBarButtonItem>&) {
        if (Ref<LDServerWebViewController> screen = weak.lock())
            screen->finish();
    });
}

void LDServerWebViewController::parseNavBarURLString(const std::string& text) {
    CommandWalk walk(text, {"title", "leftButton", "rightButton", "leftCallback", "rightCallback"},
                     {"leftButtonBlue", "rightButtonBlue", "hideFormAccessory"});
    Ref<SysNavigationItem> item = navigationItem();
    item->setTitle(walk.value("title").value_or(LDLocalizedString("ACCOUNT_TITLE")));
    std::optional<std::string> left = walk.value("leftButton"), right = walk.value("rightButton");
    item->setLeftBarButtonItem(left ? barItem(*left, walk.flag("leftButtonBlue"), true) : nullptr);
    item->setRightBarButtonItem(right ? barItem(*right, walk.flag("rightButtonBlue"), false) : nullptr);
    if (auto name = walk.value("leftCallback"))
        _leftCallback = callback(name);
    if (auto name = walk.value("rightCallback"))
        _rightCallback = callback(name);
    if (_webView)
        _webView->setShowsFormAccessory(!walk.flag("hideFormAccessory"));
}

void LDServerWebViewController::evaluate(const std::string& script) {
    if (_webView)
        _webView->evaluateScript(script);
}

void LDServerWebViewController::leftNavButtonPressed() {
    if (_leftCallback)
        evaluate(*_leftCallback);
}

void LDServerWebViewController::rightNavButtonPressed() {
    if (_rightCallback)
        evaluate(*_rightCallback);
}

void LDServerWebViewController::present(const Ref<SysAlertView>& alert, LDServerWebAlertTag tag) {
    cancelAlertWithoutDelegateCallback();
    _alert = alert;
    alert->setTag(int(tag));
    SysInterfaceOrientation orientation = interfaceOrientation();
    if (orientation == SysInterfaceOrientation::landscapeLeft ||
        orientation == SysInterfaceOrientation::landscapeRight) {
        if (Ref<SysWindow> window = view()->window())
            if (Ref<SysResponder> responder = window->firstResponder())
                responder->resignFirstResponder();
    }
    alert->show();
}

void LDServerWebViewController::showMessageForError(const Ref<SysError>& error) {
    bool offline = error && error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet);
    std::string title =
        LDLocalizedString(offline ? "NO_NETWORK_ALERT_MESSAGE" : "CANT_CONNECT_TO_ARENET_ACCOUNT_PAGES_MESSAGE");
    auto alert =
        make<SysAlertView>(title, std::nullopt, WeakRef<SysAlertViewDelegate>(me()), LDLocalizedString("OK_BUTTON"));
    present(alert, LDServerWebAlertTag::error);
}

void LDServerWebViewController::parseAlertURLString(const std::string& text) {
    _okCallback.reset();
    _cancelCallback.reset();
    CommandWalk walk(text,
                     {"title", "message", "okButton", "cancelButton", "initialValue", "autoCapitalize", "autoCorrect",
                      "keyboard", "okCallback", "cancelCallback"},
                     {});
    bool prompt = startsWith(text, "prompt");
    std::string ok = walk.value("okButton").value_or(LDLocalizedString("OK_BUTTON"));
    auto alert = make<SysAlertView>(walk.value("title"), walk.value("message"), WeakRef<SysAlertViewDelegate>(me()),
                                    walk.value("cancelButton"), std::vector<std::string>{ok});
    if (prompt) {
        Ref<SysTextField> field = alert->addTextFieldWithValueLabel(walk.value("initialValue"), std::nullopt);
        if (auto value = walk.value("autoCapitalize"); value && equalsIgnoringCase(*value, "off"))
            field->setAutocapitalizationType(SysTextAutocapitalizationType::none);
        if (auto value = walk.value("autoCorrect"); value && equalsIgnoringCase(*value, "off"))
            field->setAutocorrectionType(SysTextAutocorrectionType::no);
        if (auto value = walk.value("keyboard"); value && equalsIgnoringCase(*value, "email"))
            field->setKeyboardType(SysKeyboardType::emailAddress);
    }
    _okCallback = callback(walk.value("okCallback"));
    _cancelCallback = callback(walk.value("cancelCallback"));
    present(alert, prompt ? LDServerWebAlertTag::prompt : LDServerWebAlertTag::confirm);
}

void LDServerWebViewController::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) {
    if (alert == _alert)
        _alert = nullptr;
    auto tag = LDServerWebAlertTag(alert->tag());
    if (tag == LDServerWebAlertTag::error) {
        finish();
        return;
    }
    if (tag != LDServerWebAlertTag::confirm && tag != LDServerWebAlertTag::prompt)
        return;
    if (buttonIndex == alert->cancelButtonIndex() && alert->cancelButtonIndex() >= 0 && _cancelCallback) {
        evaluate(*_cancelCallback);
    } else if (_okCallback) {
        std::optional<std::string> text;
        if (tag == LDServerWebAlertTag::prompt)
            if (Ref<SysTextField> field = alert->textFieldAtIndex(0))
                text = field->text();
        if (!text) {
            evaluate(*_okCallback);
        } else {
            // "name()" becomes "name("text")".
            std::string script = _okCallback->substr(0, _okCallback->size() - 1);
            evaluate(script + scriptStringLiteral(*text) + ")");
        }
    }
    _okCallback.reset();
    _cancelCallback.reset();
}

void LDServerWebViewController::cancelAlertWithoutDelegateCallback() {
    if (Ref<SysAlertView> alert = std::move(_alert)) {
        _alert = nullptr;
        alert->setDelegate({});
        alert->dismissWithClickedButtonIndexAnimated(alert->cancelButtonIndex(), true);
    }
}

void LDServerWebViewController::finish() {
    cancelAlertWithoutDelegateCallback();
    // The task holds the screen: the handler may let go of it.
    Ref<LDServerWebViewController> screen = me();
    SysQueue::main()->async([screen] {
        if (screen->_completionHandler) {
            CompletionHandler handler = std::move(screen->_completionHandler);
            screen->_completionHandler = nullptr;
            handler();
        } else {
            screen->dismissViewControllerAnimatedCompletion(true);
        }
    });
}

void LDServerWebViewController::authenticateAndTryURLRequestAgain(const Ref<SysMutableURLRequest>& request) {
    Ref<LDServerWebViewController> screen = me();
    Ref<SysMutableURLRequest> retry = request->mutableCopy();
    LDLocalPlayer::localPlayer()->authenticateCurrentAccountForWebViewWithCompletionHandler(
        [screen, retry](const Ref<SysError>& error) {
            if (error) {
                screen->finish();
                return;
            }
            auto addresses = make<LDAccountURLRequest>();
            addresses->setCompletionBlock([screen, retry](const Ref<LDResponse>& answer) {
                auto bag = std::dynamic_pointer_cast<LDStoreBagResponse>(answer);
                if (!answer || answer->error || !bag) {
                    screen->finish();
                    return;
                }
                screen->_authToken = bag->authToken;
                Ref<SysMutableURLRequest> copy = retry->mutableCopy();
                if (screen->isServiceRequest(*copy))
                    setPlayerIDAuthToken(*copy, screen->_playerID, screen->_authToken);
                screen->view();
                screen->_webView->loadRequest(copy);
            });
            addresses->send();
        });
}

void LDServerWebViewController::changePhoto() {
    // A second picker would leave the first one's sheet on screen with nobody to answer it.
    if (_photoPicker)
        return;
    auto picker = make<LDPhotoPicker>(me(), _webView);
    _photoPicker = picker;
    WeakRef<LDServerWebViewController> weak = me();
    picker->setCompletionHandler([weak] {
        if (Ref<LDServerWebViewController> screen = weak.lock())
            screen->_photoPicker = nullptr;
    });
    picker->pick();
}

void LDServerWebViewController::uploadContacts() {
    SysQueue::global()->async([] {
        std::vector<std::string> emails;
        if (Ref<SysContactStore> store = SysContactStore::open())
            for (const Ref<SysContactPerson>& person : store->people())
                for (std::string& email : LDEmailsFromContactRecord(*person))
                    emails.push_back(std::move(email));
        if (emails.empty())
            return;
        SysArray digests;
        for (const std::string& email : emails)
            if (std::optional<std::string> digest = _ldSHA1HashString(email))
                digests.push_back(*digest);
        SysQueue::main()->async([digests = std::move(digests)] {
            auto request = make<LDSendContactsDataRequest>();
            request->emailsAdded = digests;
            request->emailsRemoved = SysArray{};
            request->shouldSaveForRecommendations = true;
            request->send();
        });
    });
    LDUsageCounters::increment("uploadContacts");
}

} // namespace ludora
