/*
 * Trims, checks, escapes, hashes, compares and splits UTF-8 text, and makes hexadecimal and UUID
 * text. Work on bytes is done by hand, while ICU handles what depends on Unicode properties or the
 * locale. The functions keep no changing state between calls. The two searches share one folding
 * step, which must treat both of their arguments alike for a match to mean anything.
 */
#include "ludora/host/base/SysString.h"

#include <openssl/rand.h>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>
#include <random>

namespace ludora {

namespace {

bool isWhitespaceOrNewline(UChar32 c) {
    return u_isUWhiteSpace(c) || c == 0x85;
}

// The percent sign is left out of the list on purpose: a literal one must be escaped or it would
// read as the start of an escape.
bool isUnescaped(unsigned char c) {
    return std::isalnum(c) || std::strchr("-._~!*'();:@&=+$,/?#[]", c);
}

} // namespace

std::string SysStringByTrimmingWhitespaceAndNewlines(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        // Decodes a whole code point, so a space of several bytes, such as the three-byte U+3000,
        // goes entirely or stays. A malformed sequence gives a negative value and ends the
        // trimming.
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isWhitespaceOrNewline(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        // Going back stops at start, so text that is all white space ends with end equal to start
        // and gives an empty string.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isWhitespaceOrNewline(c))
            break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::string SysStringUppercase(std::string_view text, const SysLocale& locale) {
    return locale.uppercase(text);
}

int SysHexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool SysStringIsValidUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length, and 0 marks a byte that cannot lead. C0 and
        // C1 could only begin overlong two-byte forms, so they are refused below.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2))
            return false;
        // The mask keeps the lead byte's payload. For E2 82 AC it is 0x0F, leaving 2; the next
        // bytes make that 0x82 and then 0x20AC.
        std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // A code point below the minimum for its length is an overlong form. Two-byte forms need
        // no test here, as the lead byte check covered them.
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> SysStringByRemovingPercentEscapes(std::string_view text, SysBrokenPercentEscape broken) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text, so a text ending in "%4" counts as broken.
        int high = i + 2 < text.size() ? SysHexDigitValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? SysHexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            if (broken == SysBrokenPercentEscape::fail)
                return std::nullopt;
            // Only the percent sign is copied. The characters after it are looked at again, so
            // "%%41" becomes "%A" when broken escapes are kept.
            out.push_back(text[i]);
            continue;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// Text that is already escaped gets escaped again: "%20" becomes "%2520". A character in
// alsoEscape is escaped even if a URL allows it, so "a/b" with "/" gives "a%2Fb".
std::string SysStringByAddingPercentEscapes(std::string_view text, std::string_view alsoEscape) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (isUnescaped(byte) && alsoEscape.find(c) == std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

std::string SysHexString(const void* bytes, std::size_t length, bool lowercase) {
    const char* digits = lowercase ? "0123456789abcdef" : "0123456789ABCDEF";
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[in[i] >> 4];
        out += digits[in[i] & 0xF];
    }
    return out;
}

std::string SysUUIDString() {
    std::array<std::uint8_t, 16> bytes;
    // RAND_bytes answers 1 only on success. Otherwise the bytes are all filled from the system's
    // random device, since the array starts uninitialised.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    return SysUUIDStringFromRandomBytes(bytes);
}

std::string SysUUIDStringFromRandomBytes(const std::array<std::uint8_t, 16>& random) {
    std::array<std::uint8_t, 16> bytes = random;
    // The high four bits become the version and the top two bits of byte 8 the variant, so 0xFF
    // turns into 0x4F here and 0xBF there. The other 122 bits stay random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += SysHexString(&bytes[i], 2);
    }
    return out;
}

std::uint32_t SysStringHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 0x7F from being sign-extended, which would change the hash.
        // The multiplication wraps modulo 2^32, and an empty text gives the starting value.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

int SysStringLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    Ref<SysLocale> locale = SysLocale::current();
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale ? locale->localeIdentifier().c_str() : ""), status));
    // Without a collator the order falls back to plain byte order, which does tell case apart.
    if (U_FAILURE(status) || !collator)
        return a < b ? -1 : a > b ? 1 : 0;
    // Secondary strength tells accents apart but not case.
    collator->setStrength(icu::Collator::SECONDARY);
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return a < b ? -1 : a > b ? 1 : 0;
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string SysStringJoin(const std::vector<std::string>& texts, std::string_view separator) {
    std::string joined;
    for (const std::string& text : texts) {
        // Compares addresses, not contents, so empty or repeated texts still get their separator:
        // "a", "" and "a" joined by "," give "a,,a".
        if (&text != &texts.front())
            joined += separator;
        joined += text;
    }
    return joined;
}

std::vector<std::string> SysStringWords(std::string_view text) {
    std::vector<std::string> words;
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return words;
    // The iterator refers to this string, so it must stay alive and unchanged during the loop.
    // Boundaries count UTF-16 units, which is why words are cut from it and not from the UTF-8
    // text.
    breaks->setText(unicode);
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        // Spans of spaces and punctuation have the "none" status; everything else is a word.
        if (breaks->getRuleStatus() == UBRK_WORD_NONE)
            continue;
        std::string word;
        unicode.tempSubStringBetween(start, end).toUTF8String(word);
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

/// `text` decomposed, without its combining marks and case-folded, so that plain comparisons ignore
/// case and accents.
icu::UnicodeString foldedForSearch(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // Decomposing turns "é" into "e" and a combining accent, which the loop then drops. If it
    // fails, the text is used as it came, and composed accents remain.
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(unicode, status) : unicode;
    if (U_FAILURE(status))
        decomposed = unicode;
    icu::UnicodeString folded;
    for (int32_t at = 0; at < decomposed.length();) {
        UChar32 c = decomposed.char32At(at);
        at += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            folded.append(c);
    }
    // Full case folding can lengthen text: "ß" becomes "ss", so "STRASSE" matches "straße".
    // Positions in the result therefore do not map back to the original.
    return folded.foldCase();
}

} // namespace

bool SysStringContainsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part) {
    if (part.empty())
        return true;
    return foldedForSearch(text).indexOf(foldedForSearch(part)) >= 0;
}

bool SysStringHasPrefixIgnoringCaseAndDiacritics(std::string_view text, std::string_view prefix) {
    if (prefix.empty())
        return true;
    return foldedForSearch(text).startsWith(foldedForSearch(prefix));
}

} // namespace ludora
