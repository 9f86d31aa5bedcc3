#pragma once

#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysTextFieldDelegate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// Asks for the service account's name and password. With a fixed account name only the password
/// is typed (the name stands in the message); without one a name field comes first, filled with
/// the account name that the local player knows. Button 0 is Cancel, 1 is OK.
class LDLoginAlertView : public SysAlertView, public SysTextFieldDelegate {
public:
    LDLoginAlertView(WeakRef<SysAlertViewDelegate> delegate, std::optional<std::string> uneditableUsername);
    void didConstruct() override;

    /// The typed name when there is a name field, else the fixed name.
    std::optional<std::string> username() const;
    void setUsername(std::optional<std::string> username) { _username = std::move(username); }
    std::optional<std::string> password() const;
    void setPassword(std::optional<std::string> password);
    std::uint32_t passwordFieldIndex() const { return _passwordFieldIndex; }

    /// Return moves from the name to the password, and on the password presses OK.
    bool textFieldShouldReturn(const Ref<SysTextField>& field) override;
    /// Once placed, a known name sends the keys to the password.
    void _updateFrameForDisplay() override;

private:
    std::optional<std::string> _username;
    std::uint32_t _passwordFieldIndex = 0;
};

} // namespace ludora
