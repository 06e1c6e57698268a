#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

#include "core/db/keyderive.h"

namespace {

std::string hexOf(const std::vector<unsigned char>& v) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : v) s += {d[c >> 4], d[c & 15]};
    return s;
}

std::vector<unsigned char> derived(const std::string& password, const std::string& salt, unsigned rounds, std::size_t size) {
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(vt::pbkdf2Sha1(password, reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), rounds, out.data(), size));
    return out;
}

}  // namespace

// The published vectors of PBKDF2-HMAC-SHA1 (RFC 6070).
TEST(KeyDerive, GivesThePublishedValues) {
    struct Case {
        std::string password, salt;
        unsigned rounds;
        std::size_t size;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25, "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) EXPECT_EQ(hexOf(derived(c.password, c.salt, c.rounds, c.size)), c.hex) << c.password << " " << c.rounds;
}

// The game file's derivation (64000 rounds, 32 bytes: two blocks) and its HMAC key's (2 rounds) as
// the library gives them, for passwords shorter than, as long as and longer than a hash block.
TEST(KeyDerive, GivesWhatTheLibraryGivesAndRefusesNoRounds) {
    const std::string salt = "0123456789abcdef";
    for (const std::string& password : {std::string(), std::string("tovelmar57"), std::string(64, 'k'), std::string(100, 'p')})
        for (unsigned rounds : {2u, 64000u}) {
            std::vector<unsigned char> theirs(32);
            ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                                        static_cast<int>(salt.size()), static_cast<int>(rounds), EVP_sha1(), 32, theirs.data()),
                      1);
            EXPECT_EQ(hexOf(derived(password, salt, rounds, 32)), hexOf(theirs)) << password.size() << " " << rounds;
        }
    unsigned char out[20];
    EXPECT_FALSE(vt::pbkdf2Sha1("x", reinterpret_cast<const unsigned char*>("s"), 1, 0, out, sizeof out));
}
