#pragma once

// The pieces the account pages are made of: escaping, the themed document,
// form fields with their errors beside them, and the commands that a page
// hands to the library's web screen by navigating to them.

#include "ArenetPageTexts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora::arenet {

/// One command for the web screen: "word:key:value:...". Values are percent-encoded as UTF-8, then "-"
/// becomes "--" (a ":" never survives the percent step), which is what the screen decodes.
class ArenetPageCommand {
public:
    explicit ArenetPageCommand(std::string word)
        : _text(std::move(word)) {}

    /// The status, in plain digits. Put it first: the screen looks keys up among all components.
    ArenetPageCommand& status(int code);
    /// A value that the service made (identifiers, tokens).
    ArenetPageCommand& value(std::string_view key, std::string_view value);
    /// A value that a player typed: its first character is always percent-encoded, so that no such
    /// value can ever read as one of the command's keys ("sendContacts", "status").
    ArenetPageCommand& userValue(std::string_view key, std::string_view value);

    const std::string& text() const { return _text; }

    static std::string encode(std::string_view value, bool userMade);

private:
    std::string _text;
};

struct ArenetPageField {
    std::string name;
    ArenetPageText label;
    std::string type = "text"; // "text", "email", "password"
    std::string value;         // shown escaped; never set for a password
    std::optional<ArenetPageText> error;
    std::string autocomplete = "off";
    bool readOnly = false;
};

namespace ArenetPageHtml {

/// The text made safe inside an element or a quoted attribute.
std::string escape(std::string_view text);
std::string text(ArenetPageText text);

/// A whole document: the crimson header, the body, and the commands (sent once the page has loaded, one a
/// script task, in order).
std::string document(ArenetPageText title, const std::string& body,
                     const std::vector<ArenetPageCommand>& commands = {});
std::string paragraph(ArenetPageText text, const char* kind = "");
std::string paragraphOf(const std::string& escapedHTML, const char* kind = "");
std::string field(const ArenetPageField& field);
std::string hidden(std::string_view name, std::string_view value);
std::string button(ArenetPageText text, std::string_view name = {}, std::string_view value = {}, const char* kind = "");
/// A form that posts back to the page's own address.
std::string form(const std::string& inside);
/// A link that the web screen opens outside the game.
std::string externalLink(const std::string& url, ArenetPageText text);

/// A page that only hands its commands to the screen, under a short heading.
std::string commandPage(ArenetPageText heading, const std::vector<ArenetPageCommand>& commands);

} // namespace ArenetPageHtml

} // namespace ludora::arenet
