/*
 * Settles which certificate and key the service presents and computes the certificate's
 * fingerprint. prepare takes the operator's pair as given or has makePair write one into the data
 * folder; either way fingerprintOf then reads the certificate back from its file. Keys,
 * certificates and open files sit in owning pointers, so they are released when check throws
 * halfway.
 */
#include "ArenetCertificate.h"

#include "ArenetFiles.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace ludora::arenet {

namespace {

// The free function is a template argument, so the pointer types below need no deleter passed at
// construction.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* object) const { Free(object); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("cannot make the service's certificate: ") + what);
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The certificate stands as both issuer and subject in the context, because it signs itself.
// X509_add_ext stores a copy, so the extension made here must still be freed.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A P-256 key and a certificate for loopback names, valid for ten years.
void makePair(const std::filesystem::path& certificatePath, const std::filesystem::path& keyPath) {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    Certificate certificate(X509_new());
    check(certificate != nullptr, "certificate");
    // X.509 counts versions from 0: 2 means version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clears the top bit so that the serial fits 16 bytes in DER, where a positive number starting
    // with 0x80 or above needs an extra zero byte in front.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Starts an hour in the past, so a device whose clock runs slightly behind doesn't find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("arenet"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    addExtension(certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    // Signing comes last because the signature covers the key, names, dates and extensions set
    // above.
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    // The key is written into a file that only its owner may read, before any byte of it lands.
    File keyFile(openPrivateFile(keyPath, "w"));
    check(keyFile && PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing the key");
    // PEM output sits in the stream's buffer until now; flushing brings out an error such as a
    // full disk while it can still be checked, since FileCloser ignores the result of closing.
    check(std::fflush(keyFile.get()) == 0, "writing the key");
    File certificateFile(std::fopen(certificatePath.c_str(), "w"));
    check(certificateFile && PEM_write_X509(certificateFile.get(), certificate.get()) == 1, "writing the certificate");
}

// Reads only the first certificate of the file, so for a file with a chain the fingerprint is that
// of its first member.
std::string fingerprintOf(const std::filesystem::path& path) {
    File file(std::fopen(path.c_str(), "r"));
    if (!file)
        throw std::runtime_error("cannot read the certificate " + path.string());
    Certificate certificate(PEM_read_X509(file.get(), nullptr, nullptr, nullptr));
    if (!certificate)
        throw std::runtime_error("no certificate in " + path.string());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    check(X509_digest(certificate.get(), EVP_sha256(), digest, &length) == 1, "fingerprint");
    static const char hex[] = "0123456789abcdef";
    std::string text;
    // Two digits per byte, high half first: 0xa7 gives "a7", and the 32 bytes of SHA-256 give 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

} // namespace

ArenetCertificate ArenetCertificate::prepare(const std::filesystem::path& folder,
                                             const std::filesystem::path& certificate,
                                             const std::filesystem::path& key) {
    ArenetCertificate result;
    // One path alone is enough to ask for the operator's pair, and is then refused for want of the
    // other.
    if (!certificate.empty() || !key.empty()) {
        if (certificate.empty() || key.empty())
            throw std::runtime_error("--certificate and --key go together");
        result.certificate = certificate;
        result.key = key;
    } else {
        result.certificate = folder / "certificate.pem";
        result.key = folder / "key.pem";
        // If either file is missing both are made anew, since a new key would not fit an old
        // certificate. Otherwise the pair is kept, and with it the fingerprint, from start to
        // start.
        if (!std::filesystem::exists(result.certificate) || !std::filesystem::exists(result.key))
            makePair(result.certificate, result.key);
    }
    result.fingerprint = fingerprintOf(result.certificate);
    // Written on every start, for the operator's pair too, so the file follows the certificate in
    // use.
    writeFileAtomically(folder / "certificate.sha256", result.fingerprint + "\n");
    return result;
}

} // namespace ludora::arenet
