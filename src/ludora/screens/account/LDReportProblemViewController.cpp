#include "ludora/screens/account/LDReportProblemViewController.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/records/LDAccountURLResponse.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/requests/LDAccountURLRequest.h"
#include "ludora/tables/LDViewControllerAdditions.h"

namespace ludora {

LDReportProblemViewController::LDReportProblemViewController(Ref<LDPlayer> player)
    : _player(std::move(player)) {}

std::optional<std::string> LDReportProblemViewController::url() const {
    if (!_baseURL || !_player)
        return std::nullopt;
    return SysStringByAddingPercentEscapes(*_baseURL + "?reported-player-id=" + _player->playerID().value_or(""));
}

void LDReportProblemViewController::viewWillAppear(bool animated) {
    LDServerWebViewController::viewWillAppear(animated);
    ldAdjustBackgroundForSplitPosition(self<SysViewController>());
    navigationItem()->setTitle(LDLocalizedString("REPORT_PROBLEM"));
    navigationItem()->setLeftBarButtonItem(makeCancelItem());
    if (_baseURL && authToken()) {
        loadURL(url());
        return;
    }
    auto request = make<LDAccountURLRequest>();
    auto screen = self<LDReportProblemViewController>();
    request->setCompletionBlock([screen](const Ref<LDResponse>& answer) {
        if (auto addresses = std::dynamic_pointer_cast<LDAccountURLResponse>(answer)) {
            screen->_baseURL = addresses->reportURL;
            screen->setAuthToken(addresses->authToken);
        }
        screen->loadURL(screen->url());
    });
    request->send();
}

bool LDReportProblemViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    return SysScreen::isPad() || orientation == SysInterfaceOrientation::portrait;
}

void LDReportProblemViewController::processLudoraURLComponents(const std::vector<std::string>& components) {
    setStatus(-1);
    LDServerWebViewController::processLudoraURLComponents(components);
    if (status() == 0)
        finish();
}

} // namespace ludora
