/*
 * Builds the HTML of the pages and the commands that a page sends to the screen showing it. The
 * small builders return fragments, form wraps the inputs, and document sets the result under a
 * title and adds a script that navigates to the commands one after another. Texts, names and
 * values are escaped where a fragment is built, while document, form and paragraphOf take finished
 * HTML and insert it as it is. ArenetPageCommand grows a colon-separated text through chained
 * calls and encodes the values, so a colon inside a value cannot pass for a separator.
 */
#include "ArenetPageHtml.h"

namespace ludora::arenet {

namespace {

// Plain ASCII ranges, so the result does not depend on the locale and bytes of multi-byte UTF-8
// characters are not accepted.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The byte must be unsigned, or the shift could give a negative index. For '/', which is 47, 47 >>
// 4 is 2 and 47 & 15 is 15, giving "%2F".
void appendEscaped(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
}

// The theme's look, drawn by the page itself over the screen's felt: the page stays transparent.
constexpr const char* style = R"css(
html,body{background:transparent;scrollbar-width:none}
::-webkit-scrollbar{display:none}
body{margin:0;padding:12px 12px 64px;color:#fff;font:15px/1.35 sans-serif;-webkit-text-size-adjust:100%}
.sheet{max-width:396px;margin:0 auto}
h1{margin:0 0 14px;padding:9px 10px;font-size:19px;text-align:center;color:#fff6cf;
 background:linear-gradient(#c2183a,#7e0a1d);border:3px solid #6b3d17;border-radius:9px;
 box-shadow:inset 0 0 0 2px #c4894a,0 2px 4px rgba(0,0,0,.5);text-shadow:0 1px 1px #3a0008}
p{margin:8px 0;text-shadow:0 1px 2px rgba(0,0,0,.7)}
p.note{font-size:13px;color:#e8f3dd}
p.problem{color:#ffe98a;font-weight:bold}
label{display:block;margin:12px 0 4px;color:#ffe98a;font-weight:bold;text-shadow:0 1px 2px rgba(0,0,0,.7)}
input,textarea,select{box-sizing:border-box;width:100%;padding:8px;font-size:16px;color:#222;
 background:#fffdf4;border:1px solid #2c4a26;border-radius:6px}
input[readonly]{background:#d9e4cf;color:#333}
textarea{height:88px;resize:vertical}
input.bad,textarea.bad,select.bad{border:2px solid #e2334f}
.error{display:block;margin-top:4px;padding:3px 7px;font-size:13px;color:#fff;background:rgba(140,0,20,.75);
 border-radius:4px}
button,a.button{display:block;box-sizing:border-box;width:100%;margin-top:18px;padding:10px;font-size:17px;
 font-weight:bold;text-align:center;text-decoration:none;color:#4a2800;
 background:linear-gradient(#fff0a0,#e3b43a 55%,#c98f14);border:1px solid #7e5200;border-radius:11px;
 box-shadow:0 2px 3px rgba(0,0,0,.45);text-shadow:0 1px 0 #fff4c0}
button.quiet,a.quiet{color:#fff;background:rgba(0,0,0,.28);border-color:rgba(255,255,255,.45);text-shadow:none}
a{color:#ffe98a}
.links{margin-top:18px;text-align:center;font-size:13px}
)css";

} // namespace

ArenetPageCommand& ArenetPageCommand::status(int code) {
    _text += ":status:" + std::to_string(code);
    return *this;
}

// Only the value is encoded. The key goes in as it stands, so it must not hold a colon or a quote.
// The key "name" with the value "a b" adds ":name:a%20b".
ArenetPageCommand& ArenetPageCommand::value(std::string_view key, std::string_view value) {
    _text += ':';
    _text += key;
    _text += ':';
    _text += encode(value, false);
    return *this;
}

// Like value, but the first byte is escaped whatever it is.
ArenetPageCommand& ArenetPageCommand::userValue(std::string_view key, std::string_view value) {
    _text += ':';
    _text += key;
    _text += ':';
    _text += encode(value, true);
    return *this;
}

// Works byte by byte, so a multi-byte character becomes several escapes. "a-b" becomes "a--b"; as
// a user's value it becomes "%61--b", and "-a" becomes "%2Da" rather than "--a". The dash is
// tested before isUnreserved, which would let it through single. An empty value stays empty.
std::string ArenetPageCommand::encode(std::string_view value, bool userMade) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto c = static_cast<unsigned char>(value[i]);
        if (userMade && i == 0)
            appendEscaped(out, c);
        else if (c == '-')
            out += "--";
        else if (isUnreserved(c))
            out += static_cast<char>(c);
        else
            appendEscaped(out, c);
    }
    return out;
}

namespace ArenetPageHtml {

// Covers both kinds of quote, so the result fits in attributes as well as between tags. Apply it
// once only: a second pass would turn "&lt;" into "&amp;lt;", and the reader would see the entity.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string text(ArenetPageText text) {
    return escape(ArenetPageTextOf(text));
}

// The body is inserted unescaped, so its builder must have escaped any outside text. The title is
// used twice, for the window and for the heading.
std::string document(ArenetPageText title, const std::string& body, const std::vector<ArenetPageCommand>& commands) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                       "<title>" +
                       text(title) + "</title><style>" + style + "</style></head><body><div class=\"sheet\"><h1>" +
                       text(title) + "</h1>" + body + "</div>";
    if (!commands.empty()) {
        // A command is a navigation that the screen answers itself; one per task, so that none is lost.
        // The encoded commands hold only letters, digits and "%-.:;_~", nothing a script string must escape.
        html += "<script>(function(){var commands=[";
        // Writes a list of quoted strings with a comma before all but the first, as in 'a','b'.
        for (std::size_t i = 0; i < commands.size(); ++i)
            html += (i ? ",'" : "'") + commands[i].text() + "'";
        // Sends nothing until the page has loaded, or starts at once if it already has. Each call
        // of send takes one command and schedules the next call, until the list is used up.
        html += "];var next=0;function send(){if(next<commands.length){window.location.href=commands[next++];"
                "setTimeout(send,0);}}if(document.readyState==='complete'){send();}else{"
                "window.addEventListener('load',function(){setTimeout(send,0);});}})();</script>";
    }
    html += "</body></html>\n";
    return html;
}

std::string paragraph(ArenetPageText value, const char* kind) {
    return paragraphOf(text(value), kind);
}

// An empty kind gives a plain paragraph. The kind must not be null and is not escaped, so it
// should be a fixed class name.
std::string paragraphOf(const std::string& escapedHTML, const char* kind) {
    std::string open = *kind ? std::string("<p class=\"") + kind + "\">" : std::string("<p>");
    return open + escapedHTML + "</p>";
}

// The name also serves as the id that ties the label and the error text to the input, so it must
// be unique within a page.
std::string field(const ArenetPageField& field) {
    std::string id = escape(field.name);
    std::string html = "<label for=\"" + id + "\">" + text(field.label) + "</label><input id=\"" + id + "\" name=\"" +
                       id + "\" type=\"" + escape(field.type) + "\" autocomplete=\"" + escape(field.autocomplete) +
                       "\" autocapitalize=\"off\" spellcheck=\"false\"";
    // A password is never written back into the page, so the user types it again after an error.
    if (field.type != "password")
        html += " value=\"" + escape(field.value) + "\"";
    if (field.readOnly)
        html += " readonly";
    if (field.error)
        html += " class=\"bad\" aria-invalid=\"true\" aria-describedby=\"" + id + "-error\"";
    html += ">";
    if (field.error)
        html += "<span class=\"error\" id=\"" + id + "-error\">" + text(*field.error) + "</span>";
    return html;
}

std::string hidden(std::string_view name, std::string_view value) {
    return "<input type=\"hidden\" name=\"" + escape(name) + "\" value=\"" + escape(value) + "\">";
}

// Browsers submit only the pressed button's name and value, so buttons sharing a name can offer
// different choices. Without a name the choice is left out.
std::string button(ArenetPageText value, std::string_view name, std::string_view choice, const char* kind) {
    std::string html = "<button type=\"submit\"";
    if (*kind)
        html += std::string(" class=\"") + kind + "\"";
    if (!name.empty())
        html += " name=\"" + escape(name) + "\" value=\"" + escape(choice) + "\"";
    return html + ">" + text(value) + "</button>";
}

// The empty action posts back to the page's own address. With novalidate the browser skips its own
// checks, so the handler has to check the input and show errors through field.
std::string form(const std::string& inside) {
    return "<form method=\"post\" action=\"\" accept-charset=\"utf-8\" novalidate>" + inside + "</form>";
}

// The prefix goes in front of the whole address, and the two are escaped together. An "&" in the
// address becomes "&amp;", which the browser turns back when it reads the link.
std::string externalLink(const std::string& url, ArenetPageText value) {
    return "<a href=\"" + escape("external-" + url) + "\">" + text(value) + "</a>";
}

// A page with just a heading, for when the commands are the actual reply.
std::string commandPage(ArenetPageText heading, const std::vector<ArenetPageCommand>& commands) {
    return document(heading, "", commands);
}

} // namespace ArenetPageHtml

} // namespace ludora::arenet
