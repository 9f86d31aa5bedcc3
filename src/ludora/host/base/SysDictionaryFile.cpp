#include "ludora/host/base/SysDictionaryFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ludora {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr int kMaxDepth = 64;

std::optional<SysValue> fromJSON(const nlohmann::json& json, int depth) {
    if (depth > kMaxDepth)
        return std::nullopt;
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return SysValue();
    case nlohmann::json::value_t::boolean:
        return SysValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return SysValue(json.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        // JSON does not tell signed from unsigned; only what needs 64 unsigned bits reads as unsigned.
        auto number = json.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT64_MAX))
            return SysValue(static_cast<std::int64_t>(number));
        return SysValue(number);
    }
    case nlohmann::json::value_t::number_float:
        return SysValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return SysValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        SysArray items;
        for (const auto& item : json) {
            auto value = fromJSON(item, depth + 1);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
        }
        return SysValue(std::move(items));
    }
    case nlohmann::json::value_t::object: {
        SysDictionary entries;
        for (const auto& [key, item] : json.items()) {
            auto value = fromJSON(item, depth + 1);
            if (!value)
                return std::nullopt;
            entries.emplace(key, std::move(*value));
        }
        return SysValue(std::move(entries));
    }
    default:
        return std::nullopt;
    }
}

std::optional<nlohmann::json> toJSON(const SysValue& value, int depth) {
    if (depth > kMaxDepth)
        return std::nullopt;
    switch (value.kind()) {
    case SysValue::Kind::Null:
        return nlohmann::json();
    case SysValue::Kind::Bool:
        return nlohmann::json(*value.strictBool());
    case SysValue::Kind::Int:
        return nlohmann::json(value.int64Value());
    case SysValue::Kind::UInt:
        return nlohmann::json(value.uint64Value());
    case SysValue::Kind::Real:
        return nlohmann::json(value.doubleValue());
    case SysValue::Kind::String:
        return nlohmann::json(*value.string());
    case SysValue::Kind::Array: {
        auto json = nlohmann::json::array();
        for (const auto& item : *value.array()) {
            auto converted = toJSON(item, depth + 1);
            if (!converted)
                return std::nullopt;
            json.push_back(std::move(*converted));
        }
        return json;
    }
    case SysValue::Kind::Dictionary: {
        auto json = nlohmann::json::object();
        for (const auto& [key, item] : *value.dictionary()) {
            auto converted = toJSON(item, depth + 1);
            if (!converted)
                return std::nullopt;
            json[key] = std::move(*converted);
        }
        return json;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<SysDictionary> SysReadDictionaryFile(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes)
        return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    // The parser keeps its own stack, so depth is checked while converting.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    auto value = fromJSON(json, 0);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

bool SysWriteDictionaryFile(const std::filesystem::path& path, const SysDictionary& dictionary) {
    auto json = toJSON(SysValue(dictionary), 0);
    if (!json)
        return false;
    std::string text = json->dump(2);
    text += '\n';
    std::string temporary = path.string() + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        if (written)
            done += static_cast<std::size_t>(count);
    }
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ludora
