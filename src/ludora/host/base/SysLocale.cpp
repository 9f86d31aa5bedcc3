/*
 * Finds the user's locale and languages and answers locale questions through ICU. Both settings
 * live in one locked state: a value set by the program wins, otherwise environment variables
 * decide. The locale is worked out once and kept, while the language list is read from the
 * environment anew on each call until one is set. Names in either spelling pass through one
 * canonical language tag, and both setters post the same notification after releasing the lock.
 */
#include "ludora/host/base/SysLocale.h"

#include "ludora/host/base/SysNotificationCenter.h"

#include <unicode/locid.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace ludora {

namespace {

struct LocaleState {
    std::mutex lock;
    Ref<SysLocale> current;
    std::vector<std::string> languages;
};

// Allocated once and never destroyed, so it still works while other static objects are being torn
// down.
LocaleState& state() {
    static auto* shared = new LocaleState();
    return *shared;
}

/// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" name no language.
std::string stripEnvironmentLocale(std::string_view text) {
    auto end = text.find_first_of(".@");
    std::string name(text.substr(0, end));
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string delimiter(const SysLocale& locale, ULocaleDataDelimiterType type, const char* fallback) {
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = ulocdata_open(locale.localeIdentifier().c_str(), &status);
    UChar buffer[16];
    // A delimiter longer than 16 units sets a failure status, so it ends in the fallback just as a
    // failed open does.
    int32_t length = U_SUCCESS(status) ? ulocdata_getDelimiter(data, type, buffer, 16, &status) : 0;
    if (data)
        ulocdata_close(data);
    if (U_FAILURE(status) || length <= 0)
        return fallback;
    std::string text;
    icu::UnicodeString(buffer, length).toUTF8String(text);
    return text;
}

} // namespace

SysLocale::SysLocale(std::string identifier)
    : _identifier(std::move(identifier)) {}

Ref<SysLocale> SysLocale::current() {
    auto& shared = state();
    std::lock_guard lock(shared.lock);
    // After setCurrent with null, the next call works the locale out from the environment again.
    if (!shared.current) {
        std::string name;
        // A variable that is unset or names no language is passed over: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives de_DE.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (name = stripEnvironmentLocale(environmentValue(variable)); !name.empty())
                break;
        shared.current = make<SysLocale>(name.empty() ? "en_US" : canonicalLocaleIdentifier(name));
    }
    return shared.current;
}

void SysLocale::setCurrent(Ref<SysLocale> locale) {
    {
        std::lock_guard lock(state().lock);
        state().current = std::move(locale);
    }
    // Posted outside the lock: observers without a queue run right here, and one that calls
    // current() would otherwise lock the same mutex twice.
    SysNotificationCenter::defaultCenter().post(SysCurrentLocaleDidChangeNotification);
}

std::vector<std::string> SysLocale::preferredLanguages() {
    {
        std::lock_guard lock(state().lock);
        if (!state().languages.empty())
            return state().languages;
    }
    std::vector<std::string> languages;
    auto add = [&](std::string_view text) {
        std::string tag = canonicalLanguageIdentifier(stripEnvironmentLocale(text));
        // Drops empty pieces and repeats: de_DE:de-DE::en yields de-DE and en.
        if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end())
            languages.push_back(tag);
    };
    std::string list = environmentValue("LANGUAGE");
    for (std::size_t start = 0; start < list.size();) {
        // For de:en the pieces span 0 to 2 and 3 to 5; the last has no colon, so end is the size
        // and start moves past it to 6, which ends the loop.
        auto end = std::min(list.find(':', start), list.size());
        add(std::string_view(list).substr(start, end - start));
        start = end + 1;
    }
    if (languages.empty())
        add(environmentValue("LC_ALL"));
    if (languages.empty())
        add(environmentValue("LANG"));
    if (languages.empty())
        languages.push_back("en");
    return languages;
}

void SysLocale::setPreferredLanguages(std::vector<std::string> languages) {
    for (auto& language : languages)
        language = canonicalLanguageIdentifier(language);
    {
        std::lock_guard lock(state().lock);
        state().languages = std::move(languages);
    }
    SysNotificationCenter::defaultCenter().post(SysCurrentLocaleDidChangeNotification);
}

std::string SysLocale::canonicalLanguageIdentifier(std::string_view text) {
    std::string name = stripEnvironmentLocale(text);
    if (name.empty())
        return {};
    for (char& c : name)
        if (c == '-')
            c = '_';
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::createCanonical(name.c_str());
    std::string tag = locale.toLanguageTag<std::string>(status);
    // The tag und stands for an undetermined language, which counts as unreadable here.
    if (U_FAILURE(status) || tag.empty() || tag == "und")
        return {};
    return tag;
}

std::string SysLocale::canonicalLocaleIdentifier(std::string_view text) {
    std::string tag = canonicalLanguageIdentifier(text);
    if (tag.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Going through the language tag gives different spellings one result: de-de becomes de-DE and
    // then de_DE.
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    return U_FAILURE(status) ? std::string() : std::string(locale.getName());
}

std::string SysLocale::languageCode() const {
    return icu::Locale(_identifier.c_str()).getLanguage();
}

std::string SysLocale::quotationBeginDelimiter() const {
    return delimiter(*this, ULOCDATA_QUOTATION_START, "\"");
}

std::string SysLocale::quotationEndDelimiter() const {
    return delimiter(*this, ULOCDATA_QUOTATION_END, "\"");
}

std::string SysLocale::uppercase(std::string_view text) const {
    std::string out;
    // Upper-casing can change the length (ß becomes SS), so the result is built as a new string.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale(_identifier.c_str()))
        .toUTF8String(out);
    return out;
}

} // namespace ludora
