#include "ArenetPages.h"

#include "ArenetPageCall.h"
#include "ArenetService.h"

#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysString.h"

#include <algorithm>

namespace ludora::arenet {

namespace {

/// Who may open a page.
enum class ArenetPageAccess {
    Anyone,      // set-up, password, terms: the page asks for what it needs
    Authorizing, // the token of an account that is signed in or waits to be authorised
    Account,     // the token of an account that may play
};

struct ArenetPage {
    const char* path;
    ArenetPageAccess access;
    ArenetPageReply (*handler)(ArenetPageCall& call);
};

// The paths below the service's address, as the device's store bag names them.
constexpr ArenetPage pages[] = {
    {"/account/setup", ArenetPageAccess::Anyone, ArenetSetupPage},
    {"/account/authorize", ArenetPageAccess::Authorizing, ArenetAuthorizePage},
    {"/account/password", ArenetPageAccess::Anyone, ArenetPasswordPage},
    {"/account/edit", ArenetPageAccess::Account, ArenetEditPage},
    {"/report", ArenetPageAccess::Account, ArenetReportPage},
    {"/friends/find", ArenetPageAccess::Account, ArenetImportFriendsPage},
    {"/terms", ArenetPageAccess::Anyone, ArenetTermsPage},
};

const ArenetPage* pageAt(std::string_view path) {
    for (const ArenetPage& page : pages)
        if (path == page.path)
            return &page;
    return nullptr;
}

/// A form field's text: "+" for a space and percent escapes.
std::optional<std::string> formDecoded(std::string_view text) {
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return SysStringByRemovingPercentEscapes(spaced);
}

// The scheme, host and port of an absolute address ("https://a.example:8443/x" gives "https://a.example:8443").
std::string originOf(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    auto end = url.find_first_of("/?#", scheme + 3);
    return std::string(url.substr(0, end));
}

// A post must come from one of the service's own pages. Browsers name the page's origin on every post; one
// that names none, and no referring page either, is not taken.
bool postedFromHere(const ArenetPageRequest& request) {
    auto host = request.fields.find("host");
    if (host == request.fields.end() || host->second.empty())
        return false;
    std::string here = "https://" + host->second;
    if (auto origin = request.fields.find("origin"); origin != request.fields.end())
        return origin->second == here;
    if (auto referer = request.fields.find("referer"); referer != request.fields.end())
        return originOf(referer->second) == here;
    return false;
}

ArenetPageReply refusedPost() {
    ArenetPageReply reply;
    reply.httpStatus = 403;
    reply.html = ArenetPageHtml::document(ArenetPageText::OtherOriginTitle,
                                          ArenetPageHtml::paragraph(ArenetPageText::OtherOriginBody));
    return reply;
}

// A missing or stale token: the screen asks for the password and sends the same request again with a new one.
// The answer changes nothing, so that the repeated request is the only one that acts.
ArenetPageReply signInAgain(int status) {
    ArenetPageReply reply;
    reply.html = ArenetPageHtml::commandPage(ArenetPageText::SignInAgain, {ArenetPageCommand("ludora").status(status)});
    return reply;
}

// Checks the identity fields: the token must be valid, and the player identifier beside it the token's.
// Answers the status that refuses the page, or 0 with the call's account set.
int checkIdentity(ArenetPageCall& call, ArenetPageAccess access) {
    std::string token = call.field("x-ld-auth-token");
    std::string playerID = call.field("x-ld-player-id");
    if (token.empty() || playerID.empty())
        return ArenetStatus::NotAuthenticated;
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto grant = ArenetAccounts::redeem(database, token, call.now);
    if (!grant || grant->account.playerID != playerID)
        return ArenetStatus::NotAuthenticated;
    int refusal = grant->account.refusal();
    bool waitsForAuthorizing = grant->account.state == ArenetAccountState::Authorize;
    if (refusal && !(access == ArenetPageAccess::Authorizing && waitsForAuthorizing))
        return refusal;
    call.account = std::move(grant->account);
    call.token = std::move(token);
    return 0;
}

} // namespace

std::string ArenetPageCall::posted(const std::string& name) const {
    auto found = request.form.find(name);
    return found == request.form.end() ? std::string() : found->second;
}

std::string ArenetPageCall::queried(const std::string& name) const {
    auto found = request.query.find(name);
    return found == request.query.end() ? std::string() : found->second;
}

std::string ArenetPageCall::field(const std::string& name) const {
    auto found = request.fields.find(name);
    return found == request.fields.end() ? std::string() : found->second;
}

std::string ArenetTermsURL(const ArenetPageCall& call) {
    return call.service.options().publicBase + "/terms";
}

bool ArenetPages::serves(std::string_view path) {
    return pageAt(path) != nullptr;
}

ArenetPageReply ArenetPages::answer(ArenetService& service, const ArenetPageRequest& request) {
    const ArenetPage* page = pageAt(request.path);
    if (!page) {
        ArenetPageReply reply;
        reply.httpStatus = 404;
        reply.html = ArenetPageHtml::document(ArenetPageText::NotFound, "");
        return reply;
    }
    if (request.method != "GET" && request.method != "POST") {
        ArenetPageReply reply;
        reply.httpStatus = 405;
        reply.html = ArenetPageHtml::document(ArenetPageText::NotFound, "");
        return reply;
    }
    if (request.method == "POST" && !postedFromHere(request))
        return refusedPost();
    ArenetPageCall call{service, request, std::nullopt, {}, SysDate::now().secondsSince1970};
    if (page->access != ArenetPageAccess::Anyone)
        if (int refusal = checkIdentity(call, page->access))
            return signInAgain(refusal);
    try {
        return page->handler(call);
    } catch (const std::exception& failure) {
        // A database that failed under the page: the screen shows its error and closes; nothing half-done stays,
        // as every change is one transaction or one statement.
        SysLog::write(std::string("arenet: the page ") + page->path + " failed: " + failure.what());
        ArenetPageReply reply;
        reply.httpStatus = 500;
        reply.html = ArenetPageHtml::commandPage(ArenetPageText::Done,
                                                 {ArenetPageCommand("ludora").status(ArenetStatus::InvalidParameter)});
        return reply;
    }
}

std::map<std::string, std::string> ArenetPages::decodeForm(std::string_view text) {
    std::map<std::string, std::string> pairs;
    while (!text.empty()) {
        auto end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (pair.empty())
            continue;
        auto equals = pair.find('=');
        auto name = formDecoded(pair.substr(0, equals));
        auto value = formDecoded(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (name && value)
            pairs.emplace(std::move(*name), std::move(*value));
    }
    return pairs;
}

} // namespace ludora::arenet
