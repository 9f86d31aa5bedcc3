#pragma once

#include "ludora/screens/account/LDServerWebViewController.h"

#include <optional>
#include <string>

namespace ludora {

class LDPlayer;

/// The service's page for reporting a problem with a player. A game makes it for the player and
/// presents it; it closes when the page reports success.
class LDReportProblemViewController : public LDServerWebViewController {
public:
    explicit LDReportProblemViewController(Ref<LDPlayer> player);

    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }
    const std::optional<std::string>& baseURL() const { return _baseURL; }
    void setBaseURL(std::optional<std::string> url) { _baseURL = std::move(url); }
    /// The page for the player, its identifier in the query; none without a page or a player.
    std::optional<std::string> url() const;

    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    void processLudoraURLComponents(const std::vector<std::string>& components) override;

private:
    Ref<LDPlayer> _player;
    std::optional<std::string> _baseURL;
};

} // namespace ludora
