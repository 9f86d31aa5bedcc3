/*
 * Keeps pictures in the database under names made from their content, and fetches them by name. As
 * the name comes from a hash of the bytes, storing the same picture again reuses its row, and a
 * changed picture gets a new name. The shape that store builds is the one isPictureName accepts,
 * so the two must change together.
 */
#include "ArenetPictures.h"

#include <sodium.h>

namespace ludora::arenet {

std::optional<std::string> ArenetPictures::contentTypeOf(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first, so short or empty input is never read past its end.
    if (bytes.size() > sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
        return "image/png";
    if (bytes.size() > 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return "image/jpeg";
    return std::nullopt;
}

std::string ArenetPictures::store(ArenetDatabase& database, const ArenetPicture& picture) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, picture.bytes.data(), picture.bytes.size());
    static const char hex[] = "0123456789abcdef";
    std::string name;
    // Twenty of the 32 digest bytes give 40 hex digits; the byte 0xab adds "ab".
    for (int i = 0; i < 20; ++i) {
        name += hex[digest[i] >> 4];
        name += hex[digest[i] & 15];
    }
    name += picture.contentType == "image/png" ? ".png" : ".jpg";
    database.prepare("INSERT OR IGNORE INTO pictures (name, content_type, bytes) VALUES (?, ?, ?)")
        .bind(1, name)
        .bind(2, picture.contentType)
        .bindBlob(3, picture.bytes.data(), picture.bytes.size())
        .run();
    return name;
}

std::optional<ArenetPicture> ArenetPictures::fetch(ArenetDatabase& database, std::string_view name) {
    if (!isPictureName(name))
        return std::nullopt;
    auto row = database.prepare("SELECT content_type, bytes FROM pictures WHERE name = ?");
    row.with(name);
    if (!row.step())
        return std::nullopt;
    return ArenetPicture{row.text(0), row.blob(1)};
}

bool ArenetPictures::isPictureName(std::string_view name) {
    // 40 digits and a four-character extension; this test also keeps the indexing and substr below
    // in range.
    if (name.size() != 44)
        return false;
    for (std::size_t i = 0; i < 40; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    auto extension = name.substr(40);
    return extension == ".png" || extension == ".jpg";
}

} // namespace ludora::arenet
