#pragma once

#include <string>

namespace vosa::gateway {

// Both in PEM. The authority's own key is thrown away, so trusting it vouches for this one server only.
struct Certificates {
    std::string authority;
    std::string server; // the certificate, then its key
};

enum class CertifiedHost { Loopback, Other };

Certificates makeCertificates(CertifiedHost host);

// 128 random bits in hexadecimal.
std::string makeSecret();

} // namespace vosa::gateway
