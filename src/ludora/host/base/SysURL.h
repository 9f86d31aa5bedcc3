#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// An address as text. Parsing checks that the text is a well-formed URL
/// (a scheme when there is one, printable ASCII, sound percent escapes); it does
/// not reach the network.
class SysURL {
public:
    /// None when `text` is empty or is no URL.
    static std::optional<SysURL> parse(std::string_view text);
    /// The "file:" URL of an absolute path, its bytes percent-escaped where a URL needs it; a directory's
    /// ends in "/". None for a relative or empty path.
    static std::optional<SysURL> fileURLWithPath(const std::filesystem::path& path, bool isDirectory);

    const std::string& absoluteString() const { return _text; }
    /// The scheme without ":" ("https"); empty for a relative address.
    std::string scheme() const;
    /// The text between "?" and "#"; none without "?".
    std::optional<std::string> query() const;
    /// The path of a "file:" URL with an empty or "localhost" host, unescaped; none for any other URL.
    std::optional<std::filesystem::path> filePath() const;

    bool operator==(const SysURL&) const = default;

private:
    explicit SysURL(std::string text)
        : _text(std::move(text)) {}
    std::string _text;
};

} // namespace ludora
