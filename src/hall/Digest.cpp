/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result as 64 hex characters.
 */
#include "hall/Digest.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace orvanta::hall {

std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first, and zeros are kept: the byte 0x0f becomes "0f".
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 15];
    }
    return out;
}

}  // namespace orvanta::hall
