// The test authority and the server certificates it signs, all in memory.
#include "tests/support/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace testsupport {

namespace {

// Each deleter hands its object to OpenSSL's own free function, so the smart pointers below
// release keys, certificates and BIOs on every early `nullptr` or `{}` return without explicit
// cleanup.
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using CertPtr = std::unique_ptr<X509, X509Deleter>;

// A key with its self-signed certificate; either member may be null when OpenSSL fails, so every
// user checks `Cert` before relying on the authority.
struct Authority {
    KeyPtr Key;
    CertPtr Cert;
};

// The names the fake servers answer for.
constexpr const char* kServerNames = "IP:127.0.0.1,DNS:localhost,DNS:www.baidu.com,DNS:wappass.baidu.com";

// Builds an extension from its text form, with issuer and subject set in the context so values
// such as "hash" can be worked out from the certificates. The extension is freed whether or not it
// was added, so neither path leaks it.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
        return false;
    }
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key` named `commonName`, valid from an hour ago for a day, with a serial of its
// own; signed by `issuer` (itself when null).
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, const Authority* issuer, long serial) {
    CertPtr cert(X509_new());
    if (!cert) {
        return nullptr;
    }
    // Version numbers count from zero, so 2 is X.509 v3, the version that carries the extensions
    // added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour back so a small clock difference between signing and checking does not
    // make a fresh certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // With no issuer the certificate names itself as issuer, which is what makes the authority
    // self-signed.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer->Cert.get()) : name);
    X509_set_pubkey(cert.get(), key);
    X509* issuerCert = issuer ? issuer->Cert.get() : cert.get();
    // Server certificates get the names in `kServerNames`, CA:FALSE and serverAuth. The authority
    // gets CA:TRUE, certificate and CRL signing, and a subject key identifier. The `&&` chain
    // stops at the first extension that fails.
    const bool extended =
        issuer ? AddExtension(cert.get(), issuerCert, NID_subject_alt_name, kServerNames) &&
                     AddExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
                     AddExtension(cert.get(), issuerCert, NID_ext_key_usage, "serverAuth")
               : AddExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
                     AddExtension(cert.get(), issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                     AddExtension(cert.get(), issuerCert, NID_subject_key_identifier, "hash");
    // A server certificate is signed with the issuer's key; a self-signed one with its own. Any
    // failed extension or signature yields null rather than a half-built certificate.
    EVP_PKEY* signingKey = issuer ? issuer->Key.get() : key;
    if (!extended || X509_sign(cert.get(), signingKey, EVP_sha256()) == 0) {
        return nullptr;
    }
    return cert;
}

Authority MakeAuthority(const char* commonName) {
    Authority authority;
    // If key generation fails, `Cert` stays null, and `TestCaPem`, `MakeServerPems` and
    // `ContextSignedBy` all turn that into an empty or null result.
    authority.Key.reset(EVP_EC_gen("P-256"));
    if (authority.Key) {
        authority.Cert = MakeCertificate(authority.Key.get(), commonName, nullptr, 1);
    }
    return authority;
}

// Made at the first use and kept for the process: the HTTP layer's trust is process-wide too.
const Authority& TheTestCa() {
    // A function-local static is built once, even under concurrent first calls. A failed build is
    // kept as well, so every later call sees the same null certificate.
    static const Authority authority = MakeAuthority("search-collector test CA");
    return authority;
}

// Authorities take serial 1, and server certificates count up from 2. The mutex gives parallel
// callers distinct serials.
long NextSerial() {
    static std::mutex serialMutex;
    static long nextSerial = 2;
    std::lock_guard lock(serialMutex);
    return nextSerial++;
}

SslCtxPtr ContextSignedBy(const Authority& authority) {
    KeyPtr key(EVP_EC_gen("P-256"));
    SslCtxPtr ctx(SSL_CTX_new(TLS_server_method()));
    // A null `authority.Cert` means the authority could not be built, so no certificate can be
    // signed for the context.
    if (!key || !ctx || !authority.Cert) {
        return nullptr;
    }
    CertPtr cert = MakeCertificate(key.get(), "127.0.0.1", &authority, NextSerial());
    // The certificate is installed before its private key, and either step failing drops the whole
    // context.
    if (!cert || SSL_CTX_use_certificate(ctx.get(), cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ctx.get(), key.get()) != 1) {
        return nullptr;
    }
    return ctx;
}

// What `write` puts into a memory BIO; empty when it fails.
template <typename Write>
std::string PemOf(Write write) {
    // `BIO_get_mem_data` points into the BIO's own buffer, so the bytes are copied into the string
    // before the BIO is freed at return.
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    if (!bio || !write(bio.get())) {
        return {};
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

std::string TestCaPem() {
    const Authority& authority = TheTestCa();
    if (!authority.Cert) {
        return {};
    }
    // Empty when the process-wide authority failed to build, so a caller can tell that there is
    // nothing to trust.
    return PemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, authority.Cert.get()) == 1; });
}

ServerPems MakeServerPems() {
    const Authority& authority = TheTestCa();
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key || !authority.Cert) {
        return {};
    }
    // Signed for the same `kServerNames` as the in-memory contexts, so a file-reading server
    // answers for the same names.
    CertPtr cert = MakeCertificate(key.get(), "127.0.0.1", &authority, NextSerial());
    if (!cert) {
        return {};
    }
    ServerPems pems;
    pems.Certificate = PemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()) == 1; });
    pems.Key = PemOf([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    // Both strings or neither: a certificate without its key would be of no use to a server.
    if (pems.Certificate.empty() || pems.Key.empty()) {
        return {};
    }
    return pems;
}

SslCtxPtr MakeServerContext(Signer signer) {
    if (signer == Signer::TestCa) {
        return ContextSignedBy(TheTestCa());
    }
    // A fresh authority is built for this call and dropped once the context holds only the server
    // certificate it signed, so a client trusting just the test authority must fail verification.
    return ContextSignedBy(MakeAuthority("unknown test CA"));
}

}  // namespace testsupport
