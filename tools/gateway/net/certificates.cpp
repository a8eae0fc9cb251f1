#include "gateway/net/certificates.h"

#include "base/c_ptr.h"

#include <fmt/format.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <array>
#include <stdexcept>

namespace vosa::gateway {
namespace {

constexpr long kDaySeconds = 24L * 60 * 60;
constexpr long kValidDays = 3650;

using Key = CPtr<EVP_PKEY, EVP_PKEY_free>;
using Certificate = CPtr<X509, X509_free>;

void check(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("Could not make a certificate or a secret");
}

Key makeKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    check(key != nullptr);
    return key;
}

Certificate makeCertificate(const char* name, long serial, EVP_PKEY* key) {
    Certificate certificate(X509_new());
    check(certificate && X509_set_version(certificate.get(), X509_VERSION_3) &&
          ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial) &&
          X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kDaySeconds) &&
          X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidDays * kDaySeconds) &&
          X509_set_pubkey(certificate.get(), key) &&
          X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(name), -1, -1, 0));
    return certificate;
}

void extend(X509* certificate, int kind, const char* value) {
    const CPtr<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, nullptr, kind, value));
    check(extension && X509_add_ext(certificate, extension.get(), -1));
}

void sign(X509* certificate, const X509* issuer, EVP_PKEY* issuerKey) {
    check(X509_set_issuer_name(certificate, X509_get_subject_name(issuer)) &&
          X509_sign(certificate, issuerKey, EVP_sha256()));
}

std::string toPem(const X509* certificate, const EVP_PKEY* key = nullptr) {
    const CPtr<BIO, BIO_free> buffer(BIO_new(BIO_s_mem()));
    check(buffer && PEM_write_bio_X509(buffer.get(), certificate));
    if (key)
        check(PEM_write_bio_PrivateKey(buffer.get(), key, nullptr, nullptr, 0, nullptr, nullptr));
    char* text = nullptr;
    const long size = BIO_get_mem_data(buffer.get(), &text);
    return {text, static_cast<std::size_t>(size)};
}

} // namespace

Certificates makeCertificates(CertifiedHost host) {
    const Key authorityKey = makeKey();
    const Certificate authority = makeCertificate("V.OSA stand-in authority", 1, authorityKey.get());
    extend(authority.get(), NID_basic_constraints, "critical,CA:TRUE");
    extend(authority.get(), NID_key_usage, "critical,keyCertSign");
    sign(authority.get(), authority.get(), authorityKey.get());

    const Key serverKey = makeKey();
    const Certificate server = makeCertificate("V.OSA stand-in gateway", 2, serverKey.get());
    extend(server.get(), NID_ext_key_usage, "serverAuth");
    extend(server.get(), NID_subject_alt_name,
           host == CertifiedHost::Loopback ? "IP:127.0.0.1,DNS:localhost" : "DNS:elsewhere.invalid");
    sign(server.get(), authority.get(), authorityKey.get());

    return {.authority = toPem(authority.get()), .server = toPem(server.get(), serverKey.get())};
}

std::string makeSecret() {
    std::array<unsigned char, 16> bytes{};
    check(RAND_bytes(bytes.data(), bytes.size()) == 1);
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

} // namespace vosa::gateway
