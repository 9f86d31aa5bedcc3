// The service's TLS identity: made once and kept, or the operator's.

#include "arenet/ArenetCertificate.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace ludora::arenet::test {
namespace {

// Checks how ArenetCertificate::prepare settles on a certificate and key, by calling it on
// temporary folders and comparing fingerprints. Empty paths make it create a pair in the folder,
// while given paths make it use that pair. In both cases the fingerprint is also written to
// certificate.sha256, which this helper reads back; a missing file gives an empty line and so a
// failed comparison.
std::string firstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

TEST(ArenetCertificateTest, AMadeKeyIsPrivateAndKeptAcrossStarts) {
    ludora::test::TemporaryFolder folder;
    auto first = ArenetCertificate::prepare(folder.path(), {}, {});
    // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits.
    EXPECT_EQ(first.fingerprint.size(), 64u);
    EXPECT_EQ(firstLine(folder.path() / "certificate.sha256"), first.fingerprint);
    struct stat info {};
    ASSERT_EQ(stat(first.key.c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // An equal fingerprint shows that the second start read the stored pair, since a new one would
    // differ.
    auto second = ArenetCertificate::prepare(folder.path(), {}, {});
    EXPECT_EQ(second.fingerprint, first.fingerprint);
}

TEST(ArenetCertificateTest, TheOperatorsPairIsUsedAsItIsAndBothPartsAreNeeded) {
    ludora::test::TemporaryFolder operatorFolder, dataFolder;
    // A pair made in one folder plays the operator's, so the data folder starts without a key of
    // its own.
    auto made = ArenetCertificate::prepare(operatorFolder.path(), {}, {});
    auto given = ArenetCertificate::prepare(dataFolder.path(), made.certificate, made.key);
    EXPECT_EQ(given.fingerprint, made.fingerprint);
    EXPECT_EQ(firstLine(dataFolder.path() / "certificate.sha256"), made.fingerprint);
    EXPECT_FALSE(std::filesystem::exists(dataFolder.path() / "key.pem"));
    EXPECT_THROW(ArenetCertificate::prepare(dataFolder.path(), made.certificate, {}), std::runtime_error);
    EXPECT_THROW(ArenetCertificate::prepare(dataFolder.path(), dataFolder.path() / "none.pem", made.key),
                 std::runtime_error);
}

} // namespace
} // namespace ludora::arenet::test
