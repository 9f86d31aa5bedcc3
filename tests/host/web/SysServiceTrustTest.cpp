// Which service certificate the browser takes: only the one whose fingerprint the device pins.

#include "LoopbackPages.h"

#include "ludora/host/web/SysServiceTrust.h"
#include "ludora/host/web/SysWebBrowser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <openssl/x509.h>

using namespace ludora;
using namespace ludora::test;

namespace {

// Hashes the certificate's binary form with SHA-256 and writes two upper-case digits a byte, 64 in
// all; a byte of 10 becomes "0A".
std::string fingerprintOf(const std::string& pem) {
    BIO* memory = BIO_new_mem_buf(pem.data(), int(pem.size()));
    X509* certificate = PEM_read_bio_X509(memory, nullptr, nullptr, nullptr);
    BIO_free(memory);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    X509_free(certificate);
    std::string hex;
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        hex += pair;
    }
    return hex;
}

/// Sets the environment for one test and puts it back afterwards.
class Setting {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change.
    Setting(const char* name, const std::string& value)
        : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // No old value means the variable was not set, which is different from set but empty, so it is
    // removed again.
    ~Setting() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(SysServiceTrust, OnlyThePinnedCertificateOfTheServiceIsTrusted) {
    // The test's servers write to connections that the fetch has already closed.
    std::signal(SIGPIPE, SIG_IGN);
    // Two servers with a key and certificate each, so that one's fingerprint does not fit the
    // other.
    LoopbackPages service(true), stranger(true);
    std::string address = service.url("");
    std::string pin = fingerprintOf(service.certificatePEM());
    // The result under test is a digest of the public key, while the pin is a digest of the whole
    // certificate; the two are not interchangeable.
    auto expected = SysWebBrowser::publicKeyDigestOfCertificate(service.certificatePEM());
    ASSERT_TRUE(expected);
    struct Case {
        const char* what;
        std::string address;
        // Without a value the variable is removed for the case, which is not the same as a pin
        // that cannot be read.
        std::optional<std::string> fingerprint;
        bool trusted;
    };
    for (const Case& c : std::vector<Case>{
             {"the pinned certificate, its fingerprint in upper case", address, pin, true},
             {"another server's certificate", stranger.url(""), pin, false},
             {"a fingerprint of another certificate", address, fingerprintOf(stranger.certificatePEM()), false},
             {"a fingerprint that does not read", address, std::string("not hex"), false},
             {"a named service and no pin", address, std::nullopt, false},
             {"a service that is not https", "http://127.0.0.1:1", pin, false},
             {"nobody listening", "https://127.0.0.1:1", pin, false},
         }) {
        Setting named("LUDORA_SERVICE", c.address);
        // Optional, so that it is set just for the cases with a pin. Both settings end with the
        // round, before the next case starts.
        std::optional<Setting> pinned;
        if (c.fingerprint)
            pinned.emplace("LUDORA_SERVICE_FINGERPRINT", *c.fingerprint);
        else
            ::unsetenv("LUDORA_SERVICE_FINGERPRINT");
        // The limit of two seconds applies to a single case, so one without an answer cannot hold
        // up the table for long.
        auto key = SysPinnedServicePublicKey(std::chrono::seconds(2));
        if (c.trusted)
            EXPECT_EQ(key, expected) << c.what;
        else
            EXPECT_FALSE(key) << c.what;
    }
}

} // namespace
