#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// A locale: how numbers, dates, quotations and case follow a language and region.
class SysLocale : public SysObject {
public:
    /// A locale by identifier ("de_DE", "en_US_POSIX"); an unknown one behaves as the root locale.
    explicit SysLocale(std::string identifier);

    /// The user's locale (LC_ALL, else LC_MESSAGES, else LANG), one object until it changes.
    static Ref<SysLocale> current();
    /// Replaces the current locale and posts SysCurrentLocaleDidChangeNotification.
    static void setCurrent(Ref<SysLocale> locale);

    /// The user's languages in order, as canonical identifiers ("de-DE", "en"): LANGUAGE, else LC_ALL,
    /// else LANG; "en" when none is set.
    static std::vector<std::string> preferredLanguages();
    /// Replaces the preferred languages (an empty list returns to the environment's) and posts
    /// SysCurrentLocaleDidChangeNotification.
    static void setPreferredLanguages(std::vector<std::string> languages);

    /// "de_DE.UTF-8", "de-de", "de_DE" -> "de-DE"; "" for an empty or unreadable text.
    static std::string canonicalLanguageIdentifier(std::string_view text);
    /// "de-DE", "de_DE.UTF-8" -> "de_DE".
    static std::string canonicalLocaleIdentifier(std::string_view text);

    const std::string& localeIdentifier() const { return _identifier; }
    /// The language alone: "de" of "de_DE".
    std::string languageCode() const;
    std::string quotationBeginDelimiter() const;
    std::string quotationEndDelimiter() const;
    /// `text` upper-cased by the rules of this locale ("i" becomes "İ" in Turkish).
    std::string uppercase(std::string_view text) const;

    std::string description() const override { return "<SysLocale " + _identifier + ">"; }

private:
    std::string _identifier;
};

} // namespace ludora
