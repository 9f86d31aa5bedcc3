// Every text key that the library's code names must have a text in the English tables, and a translation may
// hold no key that the English tables lack: a missing key shows raw on screen, or in another language than the
// player's when a later preferred language has it.
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ludora {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = LUDORA_SOURCE_DIR;

/// One source file with its comments gone and each string literal (adjacent ones joined) replaced by `"N"`,
/// N being its place in `literals`.
struct Source {
    std::string code;
    std::vector<std::string> literals;
};

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Reads the escapes of an ordinary literal that starts after its opening quote at `i`; leaves `i` past the
/// closing quote.
std::string ordinaryLiteral(const std::string& text, std::size_t& i) {
    std::string value;
    while (i < text.size() && text[i] != '"') {
        char c = text[i++];
        if (c != '\\' || i >= text.size()) {
            value += c;
            continue;
        }
        char escape = text[i++];
        switch (escape) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '0':
            value += '\0';
            break;
        case 'u':
        case 'U': {
            std::size_t digits = escape == 'u' ? 4 : 8;
            appendUtf8(value, static_cast<std::uint32_t>(std::stoul(text.substr(i, digits), nullptr, 16)));
            i += digits;
            break;
        }
        case 'x': {
            std::size_t end = i;
            while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
                ++end;
            value += char(std::stoul(text.substr(i, end - i), nullptr, 16));
            i = end;
            break;
        }
        default:
            value += escape;
        }
    }
    ++i;
    return value;
}

Source parseSource(const std::string& text) {
    Source source;
    std::size_t lastLiteralEnd = std::string::npos;
    auto addLiteral = [&](std::string value) {
        // Literals with only blanks between them are one literal.
        if (lastLiteralEnd != std::string::npos &&
            source.code.find_first_not_of(" \t\n", lastLiteralEnd) == std::string::npos) {
            source.code.resize(lastLiteralEnd);
            source.literals.back() += value;
        } else {
            source.code += " ";
            source.literals.push_back(std::move(value));
        }
        source.code += "\"" + std::to_string(source.literals.size() - 1) + "\"";
        lastLiteralEnd = source.code.size();
    };
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        char previous = i ? text[i - 1] : ' ';
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            i = i == std::string::npos ? text.size() : i + 2;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' && !isIdentifierChar(previous)) {
            std::size_t open = text.find('(', i + 2);
            std::string closing = ")" + text.substr(i + 2, open - i - 2) + "\"";
            std::size_t end = text.find(closing, open);
            addLiteral(text.substr(open + 1, end - open - 1));
            i = end + closing.size();
        } else if (c == '"') {
            ++i;
            addLiteral(ordinaryLiteral(text, i));
        } else if (c == '\'' && !isIdentifierChar(previous)) {
            // A character literal; a quote after a digit separates digits.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '\'')
                end += text[end] == '\\' ? 2 : 1;
            source.code += "' '";
            i = end + 1;
        } else {
            source.code += c;
            ++i;
        }
    }
    return source;
}

/// The literals among the arguments of each call of `function` in `source`, call by call.
std::vector<std::vector<std::string>> callArguments(const Source& source, const std::string& function) {
    std::vector<std::vector<std::string>> calls;
    const std::string& code = source.code;
    for (std::size_t at = code.find(function); at != std::string::npos; at = code.find(function, at + 1)) {
        std::size_t open = code.find_first_not_of(" \t\n", at + function.size());
        if ((at && isIdentifierChar(code[at - 1])) || open == std::string::npos || code[open] != '(')
            continue;
        std::vector<std::string> found;
        int depth = 1;
        for (std::size_t i = open + 1; i < code.size() && depth; ++i) {
            if (code[i] == '(' || code[i] == ')') {
                depth += code[i] == '(' ? 1 : -1;
            } else if (code[i] == '"') {
                std::size_t close = code.find('"', i + 1);
                found.push_back(source.literals[std::stoul(code.substr(i + 1, close - i - 1))]);
                i = close;
            }
        }
        calls.push_back(std::move(found));
    }
    return calls;
}

/// Spelt in capitals and digits, in two or more words joined by underscores.
bool isKeyLike(const std::string& text) {
    if (text.empty() || !std::isupper(static_cast<unsigned char>(text[0])) || text.back() == '_' ||
        text.find('_') == std::string::npos || text.find("__") != std::string::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    });
}

Source readSource(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseSource(buffer.str());
}

std::map<std::string, Source> librarySources() {
    std::map<std::string, Source> sources;
    for (const auto& entry : fs::recursive_directory_iterator(kSources / "src" / "ludora"))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
            sources.emplace(fs::relative(entry.path(), kSources).string(), readSource(entry.path()));
    return sources;
}

SysDictionary readTable(const std::string& language, const std::string& table) {
    auto texts =
        SysBundle::readStringsTable(kSources / "resources" / (language + ".lproj") / (table + ".strings.json"));
    return texts ? *texts : SysDictionary{};
}

bool has(const SysDictionary& table, const std::string& key) {
    return table.find(key) != table.end();
}

/// A key of the default table, or the stem of a counted family whose three forms are all there.
bool hasKeyOrFamily(const SysDictionary& table, const std::string& key) {
    return has(table, key) ||
           (has(table, key + "_ZERO") && has(table, key + "_SINGULAR") && has(table, key + "_PLURAL"));
}

/// Names of the environment's settings are spelt like keys: the library's own, and the standard ones it reads.
bool isEnvironmentName(const std::string& text) {
    for (const char* prefix : {"LUDORA_", "XDG_", "LC_"})
        if (text.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(LDTextKeysTest, TheSourceReaderFindsKeysWhereverTheCodeSpellsThem) {
    const std::string code = "// LDLocalizedString(\"COMMENTED\")\n"
                             "auto a = LDLocalizedString(flag ? \"ONE_KEY\" : \"OTHER_KEY\");\n"
                             "const char* keys[] = {\"TABLED_\" \"KEY\", R\"x(RAW_KEY)x\"};\n"
                             "char quote = '\"'; int n = 1'000; /* \"GONE\" */\n"
                             "auto b = LDGetLocalizedStringFromTableInBundle(\"Wait\\u2026\\n\", \"Table\", bundle);\n";
    Source source = parseSource(code);
    EXPECT_EQ(source.literals,
              (std::vector<std::string>{"ONE_KEY", "OTHER_KEY", "TABLED_KEY", "RAW_KEY", "Wait\u2026\n", "Table"}));
    auto calls = callArguments(source, "LDLocalizedString");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"ONE_KEY", "OTHER_KEY"}));
    EXPECT_EQ(callArguments(source, "LDGetLocalizedStringFromTableInBundle")[0][1], "Table");
}

TEST(LDTextKeysTest, EveryKeyTheLibraryNamesHasAnEnglishText) {
    const SysDictionary english = readTable("en", SysBundle::kDefaultTable);
    const SysDictionary englishPeerPicker = readTable("en", "LDPeerPicker");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(englishPeerPicker.empty());
    std::set<std::string> missing;
    std::size_t checked = 0;
    for (const auto& [name, source] : librarySources()) {
        auto direct = callArguments(source, "LDLocalizedString");
        auto inTable = callArguments(source, "LDGetLocalizedStringFromTableInBundle");
        auto peerPicker = callArguments(source, "LDPeerPickerText");
        for (const auto& call : direct)
            for (const auto& key : call) {
                ++checked;
                if (!hasKeyOrFamily(english, key))
                    missing.insert(name + ": " + key);
            }
        for (const auto& call : inTable)
            if (call.size() == 2 && call[1] == "LDPeerPicker")
                peerPicker.push_back({call[0]});
        // Panel texts that carry a name start with a left-to-right mark, which the code adds in front.
        for (const auto& call : peerPicker)
            for (const auto& key : call) {
                ++checked;
                if (!has(englishPeerPicker, key) && !has(englishPeerPicker, "\u200E" + key))
                    missing.insert(name + ": LDPeerPicker: " + key);
            }
        // Keys kept in tables of keys, or chosen before the lookup, perhaps in another file than the lookup.
        for (const auto& literal : source.literals)
            if (isKeyLike(literal) && !isEnvironmentName(literal)) {
                ++checked;
                if (!hasKeyOrFamily(english, literal))
                    missing.insert(name + ": " + literal);
            }
    }
    EXPECT_GT(checked, 200u);
    for (const auto& key : missing)
        ADD_FAILURE() << "no English text for " << key;
}

TEST(LDTextKeysTest, TranslationsHoldNoKeyTheEnglishTablesLack) {
    std::size_t tables = 0;
    for (const auto& folder : fs::directory_iterator(kSources / "resources")) {
        std::string language = folder.path().stem().string();
        if (folder.path().extension() != ".lproj" || language == "en")
            continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            std::string name = file.path().filename().string();
            const std::string suffix = ".strings.json";
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix))
                continue;
            std::string table = name.substr(0, name.size() - suffix.size());
            ++tables;
            const SysDictionary translated = readTable(language, table);
            const SysDictionary english = readTable("en", table);
            EXPECT_FALSE(translated.empty()) << language << "/" << table;
            for (const auto& [key, text] : translated)
                EXPECT_TRUE(has(english, key))
                    << language << "/" << table << " has \"" << key << "\", which the English table lacks";
        }
    }
    EXPECT_GT(tables, 0u);
}

TEST(LDTextKeysTest, APlayerWhoPrefersEnglishGetsEnglishWhereAFurtherLanguageHasTheTable) {
    SysLocale::setPreferredLanguages({"en", "de"});
    std::string cancel = LDGetLocalizedStringFromTableInBundle("Cancel", "LDPeerPicker", LDLudoraBundle());
    SysLocale::setPreferredLanguages({"de"});
    std::string abbrechen = LDGetLocalizedStringFromTableInBundle("Cancel", "LDPeerPicker", LDLudoraBundle());
    SysLocale::setPreferredLanguages({});
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_EQ(abbrechen, "Abbrechen");
}

} // namespace
} // namespace ludora
