#include "ludora/host/contacts/SysContactStore.h"

#include "ludora/host/base/SysDeviceFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ludora {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// Lines with folded continuations joined (a line that begins with a blank or tab goes on the one before).
std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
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
        if (i < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == ';') {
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

} // namespace

std::vector<Ref<SysContactPerson>> SysContactStore::peopleFromVCards(std::string_view text) {
    std::vector<Ref<SysContactPerson>> people;
    Ref<SysContactPerson> card;
    for (const auto& line : unfoldedLines(text)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        std::string_view value = std::string_view(line).substr(colon + 1);
        name = upper(name.substr(0, name.find(';')));
        if (std::size_t dot = name.rfind('.'); dot != std::string::npos) // a group prefix: "item1.EMAIL"
            name = name.substr(dot + 1);
        if (name == "BEGIN" && upper(std::string(value)) == "VCARD") {
            card = make<SysContactPerson>();
        } else if (!card) {
            continue;
        } else if (name == "END") {
            people.push_back(std::move(card));
            card = nullptr;
        } else if (name == "N") {
            auto parts = components(value);
            card->lastName = parts.size() > 0 ? nonEmpty(parts[0]) : std::nullopt;
            card->firstName = parts.size() > 1 ? nonEmpty(parts[1]) : std::nullopt;
        } else if (name == "EMAIL") {
            if (!card->emails)
                card->emails.emplace();
            if (auto address = nonEmpty(unescaped(value)))
                card->emails->push_back(*address);
        }
    }
    return people;
}

Ref<SysContactStore> SysContactStore::openFolder(const std::filesystem::path& folder, Ref<SysError>* error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->path().extension() == ".vcf" && it->is_regular_file(failure))
            files.push_back(it->path());
    if (failure) {
        if (error)
            *error = SysError::make(SysPOSIXErrorDomain, failure.value());
        return nullptr;
    }
    std::sort(files.begin(), files.end());
    std::vector<Ref<SysContactPerson>> people;
    for (const auto& file : files) {
        if (std::filesystem::file_size(file, failure) > kMaxFileBytes || failure)
            continue; // an unreadable or huge file holds no contact worth a stall
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto found = peopleFromVCards(text.str());
        people.insert(people.end(), found.begin(), found.end());
    }
    return make<SysContactStore>(std::move(people));
}

Ref<SysContactStore> SysContactStore::open(Ref<SysError>* error) {
    return openFolder(SysDeviceFolder() / "Contacts", error);
}

} // namespace ludora
