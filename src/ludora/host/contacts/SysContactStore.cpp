/*
 * Loads people from the vCard files of a folder and answers lookups and searches over them. Text
 * is unfolded into lines, each line is split into name, parameters and value, and the values fill
 * the card that is currently open. The store then numbers the people and guards its list with a
 * lock. Lookups work on a copy of that list, so the lock is not held while they compare. Search
 * results are sorted by name keys in the chosen ordering.
 */
#include "ludora/host/contacts/SysContactStore.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/contacts/SysMailAddress.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace ludora {

namespace {

// 8 MiB, or 8,388,608 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

std::string upper(std::string text) {
    // Taking unsigned char matters: toupper is undefined for the negative values that UTF-8 bytes
    // can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// Lines with folded continuations joined (a line that begins with a blank or tab goes on the one before).
std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test allows start == size, so text that ends in a line feed yields one last empty line.
    // The vCard reader ignores it because it has no colon.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Must come before the fold test, or the carriage return of a CRLF file would end up
        // inside the joined value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty())
            lines.back().append(line.substr(1));
        else
            lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

/// A value with the vCard escapes undone.
std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escaped n becomes a line feed and any other escaped character stands for itself, so
        // "\," gives a comma. A lone backslash at the end is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            text += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

/// The value split on unescaped semicolons, each part unescaped.
std::vector<std::string> components(std::string_view value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        // Steps over the escaped character too, so "\;" does not split: "a\;b;c" gives "a;b" and
        // "c". Unescaping has to wait until after the split for the same reason.
        if (i < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == ';') {
            // Empty parts are kept because their position carries the meaning: ";Ada" gives "" and
            // "Ada", a first name without a last name.
            parts.push_back(unescaped(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

/// The raw label that the TYPE parameters of a property line give ("TEL;TYPE=CELL,VOICE" is mobile).
std::string labelFromParameters(const std::string& parameters) {
    std::string types = upper(parameters);
    // Finds whole words only. In "TYPE=CELL,VOICE" the word CELL starts after "=" and ends at ",",
    // so it counts; in "TYPE=CELLULAR" it does not. A bare parameter such as "HOME;FAX" works too.
    auto has = [&](std::string_view word) {
        for (std::size_t at = types.find(word); at != std::string::npos; at = types.find(word, at + 1)) {
            bool startsWord = at == 0 || std::string_view(";,=").find(types[at - 1]) != std::string_view::npos;
            std::size_t end = at + word.size();
            bool endsWord = end == types.size() || std::string_view(";,").find(types[end]) != std::string_view::npos;
            if (startsWord && endsWord)
                return true;
        }
        return false;
    };
    // The order of these tests decides lines with several types: "HOME,CELL" is mobile, and
    // "WORK,FAX" is a work fax because FAX is tested before WORK. A fax without WORK counts as a
    // home fax.
    if (has("CELL"))
        return SysContactMobileLabel;
    if (has("FAX"))
        return has("WORK") ? "label:workfax" : "label:homefax";
    if (has("PAGER"))
        return "label:pager";
    if (has("MAIN"))
        return "label:main";
    if (has("HOME"))
        return "label:home";
    if (has("WORK"))
        return "label:work";
    return "label:other";
}

void addValue(std::optional<SysContactMultiValue>& values, std::string value, const std::string& parameters) {
    // The list is created even for an empty value, so the person then has the property but no
    // values in it.
    if (!values)
        values.emplace();
    if (!value.empty())
        values->add(std::move(value), labelFromParameters(parameters));
}

std::atomic<SysContactSortOrdering>& sortOrderingSetting() {
    // One setting for the whole process, created on first use. It is atomic so that threads may
    // read and change it without a lock.
    static std::atomic<SysContactSortOrdering> ordering{SysContactSortOrdering::byLastName};
    return ordering;
}

/// The name parts in the order that sorting reads them.
std::vector<std::string> sortKeys(const SysContactPerson& person, SysContactSortOrdering ordering) {
    const std::string first = person.firstName.value_or(""), last = person.lastName.value_or("");
    std::vector<std::string> keys =
        ordering == SysContactSortOrdering::byLastName ? std::vector{last, first} : std::vector{first, last};
    // The card's whole name serves as the key only when both name parts are missing.
    if (first.empty() && last.empty())
        keys = {person.formattedName.value_or("")};
    // Dropping empty keys lets a person with only a first name sort by it, among the last names,
    // instead of ahead of everyone. A person without any name ends up with no keys.
    std::erase(keys, std::string());
    return keys;
}

/// Whether each word of `text` begins some word of the texts, ignoring case and accents; a text
/// without words matches nothing.
bool wordsBeginWith(const std::vector<std::optional<std::string>>& texts, std::string_view text) {
    std::vector<std::string> wanted = SysStringWords(text);
    // Needed because all_of is true for an empty list, which would make a text without words match
    // everyone.
    if (wanted.empty())
        return false;
    std::vector<std::string> words;
    for (const auto& part : texts)
        if (part)
            for (auto& word : SysStringWords(*part))
                words.push_back(std::move(word));
    // The order of the words does not matter: both "ada lov" and "lov ada" find Ada Lovelace. Two
    // wanted words may also match the same name word.
    return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& prefix) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return SysStringHasPrefixIgnoringCaseAndDiacritics(word, prefix);
        });
    });
}

} // namespace

SysContactStore::SysContactStore(std::vector<Ref<SysContactPerson>> people)
    : _people(std::move(people)) {
    // Nulls go first, since the loop below dereferences each entry and numbers by position.
    std::erase(_people, nullptr);
    // Only people without a number get one, from their position counted from 1: identifiers -1, 7,
    // -1 become 1, 7, 3. The number is written into the shared person object, so other holders see
    // it too.
    for (std::size_t index = 0; index < _people.size(); ++index)
        if (_people[index]->recordID < 0)
            _people[index]->recordID = std::int32_t(index + 1);
}

// People still referenced elsewhere, and lists already returned by `people`, outlive this.
void SysContactStore::close() {
    std::lock_guard lock(_lock);
    _open = false;
    _people.clear();
}

bool SysContactStore::isOpen() const {
    std::lock_guard lock(_lock);
    return _open;
}

// Returns a copy made under the lock. Callers can loop over it at leisure while another thread
// closes the store; after closing, it is empty.
std::vector<Ref<SysContactPerson>> SysContactStore::people() const {
    std::lock_guard lock(_lock);
    return _people;
}

Ref<SysContactPerson> SysContactStore::personWithRecordID(std::int32_t recordID) const {
    for (const auto& person : people())
        if (person->recordID == recordID)
            return person;
    return nullptr;
}

SysContactSortOrdering SysContactStore::defaultSortOrdering() {
    return sortOrderingSetting().load();
}

void SysContactStore::setDefaultSortOrdering(SysContactSortOrdering ordering) {
    sortOrderingSetting().store(ordering);
}

// Negative, zero or positive, as sorting expects. The first differing key decides.
int SysContactStore::compareNames(const SysContactPerson& a, const SysContactPerson& b,
                                  SysContactSortOrdering ordering) {
    auto keysA = sortKeys(a, ordering), keysB = sortKeys(b, ordering);
    for (std::size_t index = 0; index < std::min(keysA.size(), keysB.size()); ++index)
        if (int order = SysStringLocalizedCaseInsensitiveCompare(keysA[index], keysB[index]))
            return order;
    // When one key list begins the other, the shorter goes first: "Lovelace" alone comes before
    // "Lovelace", "Ada". Someone without a name therefore precedes everyone who has one.
    return keysA.size() == keysB.size() ? 0 : (keysA.size() < keysB.size() ? -1 : 1);
}

// The first match in store order wins, and the identifier tells which of the person's addresses it
// was.
std::optional<SysContactMatch> SysContactStore::personForEmailAddress(std::string_view address) const {
    for (const auto& person : people())
        if (person->emails)
            for (const auto& entry : person->emails->entries())
                if (SysMailAddressesAreEqual(entry.value, address))
                    return SysContactMatch{person, entry.identifier};
    return std::nullopt;
}

// The card's whole name is searched along with the two parts, so a card that gives only that name
// can be found.
bool SysContactStore::nameMatchesText(const SysContactPerson& person, std::string_view text) {
    return wordsBeginWith({person.firstName, person.lastName, person.formattedName}, text);
}

std::vector<SysContactMatch> SysContactStore::peopleMatchingText(std::string_view text,
                                                                 SysContactProperty property) const {
    std::vector<SysContactMatch> matches;
    const std::string trimmed = SysStringByTrimmingWhitespaceAndNewlines(text);
    if (trimmed.empty())
        return matches;
    for (const auto& person : people()) {
        if (SysContactPropertyIsMultiValued(property)) {
            const bool named = nameMatchesText(*person, trimmed);
            const auto& values = person->valuesForProperty(property);
            // People without a value of this property are left out even when their name matches.
            // This also guarantees that `front` below has an entry to return.
            if (!values || values->empty())
                continue;
            const SysContactValue* matched = nullptr;
            for (const auto& entry : values->entries())
                if (SysStringHasPrefixIgnoringCaseAndDiacritics(entry.value, trimmed)) {
                    matched = &entry;
                    break;
                }
            if (matched || named)
                matches.push_back({person, (matched ? *matched : values->entries().front()).identifier});
        } else if (wordsBeginWith({person->textForProperty(property)}, trimmed)) {
            // A single text has no entry, so -1 stands in for the identifier.
            matches.push_back({person, -1});
        }
    }
    // Read once before sorting, because a change of ordering halfway would give the sort
    // contradictory comparisons. The stable sort leaves people with equal names in store order.
    const SysContactSortOrdering ordering = sortOrdering();
    std::stable_sort(matches.begin(), matches.end(), [ordering](const SysContactMatch& a, const SysContactMatch& b) {
        return compareNames(*a.person, *b.person, ordering) < 0;
    });
    return matches;
}

// Collects the cards that are properly closed; a card still open when the text ends is dropped.
std::vector<Ref<SysContactPerson>> SysContactStore::peopleFromVCards(std::string_view text) {
    std::vector<Ref<SysContactPerson>> people;
    Ref<SysContactPerson> card;
    for (const auto& line : unfoldedLines(text)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        std::string_view value = std::string_view(line).substr(colon + 1);
        std::size_t semicolon = name.find(';');
        std::string parameters = semicolon == std::string::npos ? std::string() : name.substr(semicolon + 1);
        name = upper(name.substr(0, semicolon));
        if (std::size_t dot = name.rfind('.'); dot != std::string::npos) // a group prefix: "item1.EMAIL"
            name = name.substr(dot + 1);
        if (name == "BEGIN" && upper(std::string(value)) == "VCARD") {
            // A new BEGIN replaces a card that was never ended, and the values of that card are
            // lost.
            card = make<SysContactPerson>();
        } else if (!card) {
            continue;
        } else if (name == "END") {
            people.push_back(std::move(card));
            // Without an open card, lines up to the next BEGIN are ignored.
            card = nullptr;
        } else if (name == "N") {
            // The last name comes first in this property and the first name second; later parts
            // are not used. A repeated N line replaces both names.
            auto parts = components(value);
            card->lastName = parts.size() > 0 ? nonEmpty(parts[0]) : std::nullopt;
            card->firstName = parts.size() > 1 ? nonEmpty(parts[1]) : std::nullopt;
        } else if (name == "FN") {
            card->formattedName = nonEmpty(unescaped(value));
        } else if (name == "EMAIL") {
            addValue(card->emails, unescaped(value), parameters);
        } else if (name == "TEL") {
            addValue(card->phones, unescaped(value), parameters);
        } else if (name == "IMPP") {
            // "xmpp:ada@example.org": the handle without its scheme
            std::string handle = unescaped(value);
            // Only the part up to the first colon is cut off; a handle without a colon is kept
            // whole.
            if (std::size_t scheme = handle.find(':'); scheme != std::string::npos)
                handle = handle.substr(scheme + 1);
            addValue(card->instantMessages, std::move(handle), parameters);
        }
    }
    return people;
}

Ref<SysContactStore> SysContactStore::openFolder(const std::filesystem::path& folder, Ref<SysError>* error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    // The extension test is case-sensitive, so "a.VCF" is not picked up, and subfolders are not
    // searched.
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->path().extension() == ".vcf" && it->is_regular_file(failure))
            files.push_back(it->path());
    // A folder that cannot be listed gives null and, if the caller passed a place for it, an
    // error. An empty folder is no failure and gives a store without people.
    if (failure) {
        if (error)
            *error = SysError::make(SysPOSIXErrorDomain, failure.value());
        return nullptr;
    }
    // Directory order is unspecified. Sorting the paths makes the people, and the record numbers
    // derived from their positions, come out the same each time for unchanged files.
    std::sort(files.begin(), files.end());
    std::vector<Ref<SysContactPerson>> people;
    for (const auto& file : files) {
        // Such files are skipped one by one, so the others still load.
        if (std::filesystem::file_size(file, failure) > kMaxFileBytes || failure)
            continue; // an unreadable or huge file holds no contact worth a stall
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto found = peopleFromVCards(text.str());
        people.insert(people.end(), found.begin(), found.end());
    }
    // The constructor numbers the people across all files together, not file by file.
    return make<SysContactStore>(std::move(people));
}

Ref<SysContactStore> SysContactStore::open(Ref<SysError>* error) {
    return openFolder(SysDeviceFolder() / "Contacts", error);
}

} // namespace ludora
