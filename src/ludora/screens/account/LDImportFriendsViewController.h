#pragma once

#include "ludora/screens/account/LDServerWebViewController.h"

#include <optional>
#include <string>

namespace ludora {

/// The store-bag key of the import-friends page.
inline constexpr const char* LDImportFriendsKey = "ld-profile-friend-finder";

/// The service's page on which the player finds friends among the contacts; the friend-request
/// screen pushes it. It closes when the page reports success.
class LDImportFriendsViewController : public LDServerWebViewController {
public:
    LDImportFriendsViewController() = default;

    const std::optional<std::string>& url() const { return _url; }
    void setUrl(std::optional<std::string> url) { _url = std::move(url); }

    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    void processLudoraURLComponents(const std::vector<std::string>& components) override;

private:
    std::optional<std::string> _url;
};

} // namespace ludora
