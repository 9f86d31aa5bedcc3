#pragma once

// One page request as a page's handler sees it, and the handlers.

#include "ArenetAccounts.h"
#include "ArenetCall.h"
#include "ArenetPageHtml.h"
#include "ArenetPages.h"

#include <optional>
#include <string>

namespace ludora::arenet {

struct ArenetPageCall {
    ArenetService& service;
    const ArenetPageRequest& request;
    /// The account that the identity fields name, for the pages that need one.
    std::optional<ArenetAccount> account;
    std::string token;
    double now = 0;

    bool isPost() const { return request.method == "POST"; }
    /// A posted value, or an empty text.
    std::string posted(const std::string& name) const;
    std::string queried(const std::string& name) const;
    std::string field(const std::string& name) const;
};

// The address of an outside page (the terms), as the screen opens it.
std::string ArenetTermsURL(const ArenetPageCall& call);

ArenetPageReply ArenetSetupPage(ArenetPageCall& call);
ArenetPageReply ArenetAuthorizePage(ArenetPageCall& call);
ArenetPageReply ArenetPasswordPage(ArenetPageCall& call);
ArenetPageReply ArenetEditPage(ArenetPageCall& call);
ArenetPageReply ArenetReportPage(ArenetPageCall& call);
ArenetPageReply ArenetImportFriendsPage(ArenetPageCall& call);
ArenetPageReply ArenetTermsPage(ArenetPageCall& call);

} // namespace ludora::arenet
