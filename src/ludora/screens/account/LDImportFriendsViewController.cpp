/*
 * Opens a web page whose address and auth token come from the store bag, unless the screen already
 * holds both. viewWillAppear either loads at once or sends a request whose completion block stores
 * the values and then loads. The page's commands arrive in processLudoraURLComponents, where a
 * status of 0 closes the screen.
 */
#include "ludora/screens/account/LDImportFriendsViewController.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationItem.h"

namespace ludora {

void LDImportFriendsViewController::viewWillAppear(bool animated) {
    LDServerWebViewController::viewWillAppear(animated);
    navigationItem()->setTitle(LDLocalizedString("IMPORT_FRIENDS_TITLE"));
    navigationItem()->setLeftBarButtonItem(makeCancelItem());
    if (_url && authToken()) {
        loadURL(_url);
        return;
    }
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{SysValue(std::string(LDImportFriendsKey))};
    auto screen = self<LDImportFriendsViewController>();
    // The block holds the screen until the answer comes. An answer of another type leaves address
    // and token as they were, and the load goes ahead with them.
    request->setCompletionBlock([screen](const Ref<LDResponse>& answer) {
        if (auto bag = std::dynamic_pointer_cast<LDStoreBagResponse>(answer)) {
            // Cleared first, so that a bag without the key, or with something other than a string
            // under it, does not leave an earlier address in use.
            screen->_url.reset();
            if (const SysDictionary* result = bag->result.dictionary()) {
                auto found = result->find(LDImportFriendsKey);
                if (found != result->end() && found->second.string())
                    screen->_url = SysStringByAddingPercentEscapes(*found->second.string());
            }
            screen->setAuthToken(bag->authToken);
        }
        screen->loadURL(screen->_url);
    });
    request->send();
}

bool LDImportFriendsViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return SysScreen::isPad() || orientation == SysInterfaceOrientation::portrait;
}

void LDImportFriendsViewController::processLudoraURLComponents(const std::vector<std::string>& components) {
    // Starts from a failure value, so that a 0 left by an earlier command cannot close the screen
    // when this one sets no status.
    setStatus(-1);
    LDServerWebViewController::processLudoraURLComponents(components);
    if (status() == 0)
        finish();
}

} // namespace ludora
