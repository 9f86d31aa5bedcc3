#pragma once

// The service's own web pages, which the library's web screens show: setting
// up an account, authorising one, changing its password, editing it,
// reporting a player and finding friends from the contacts. They are plain
// forms that post back to themselves; each ends by handing commands to the
// screen. The pages that act for an account check the identity fields on
// every request, and no page takes a post that another site made.

#include <map>
#include <string>
#include <string_view>

namespace ludora::arenet {

class ArenetService;

struct ArenetPageRequest {
    std::string method; // "GET", "POST", or another the pages refuse
    std::string path;   // without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> fields; // header fields, names in lower case
    std::map<std::string, std::string> form;   // the posted form's values
};

struct ArenetPageReply {
    int httpStatus = 200;
    std::string html;
};

class ArenetPages {
public:
    /// Whether the path is one of the pages.
    static bool serves(std::string_view path);
    /// Answers a page request; runs on a work thread (setting a password takes a while).
    static ArenetPageReply answer(ArenetService& service, const ArenetPageRequest& request);
    /// The pairs of a query or of a form body ("a=1&b=x+y"); a pair that cannot be decoded is left out.
    static std::map<std::string, std::string> decodeForm(std::string_view text);
};

} // namespace ludora::arenet
