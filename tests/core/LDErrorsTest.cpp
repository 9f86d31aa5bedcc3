/*
 * Verifies how user-facing errors are built from error codes and from status codes of the service.
 * A code picks a localized text, and a status code is first mapped to such a code, with the server
 * error kept beneath the new one. The texts depend on the process-wide preferred languages, which
 * the fixture pins to English and clears afterwards. Expected texts are read straight from the
 * shipped table, so the lookup under test is not used to judge itself.
 */
#include "ludora/core/LDErrors.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysLocale.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

class LDErrorsTest : public testing::Test {
protected:
    void SetUp() override { SysLocale::setPreferredLanguages({"en"}); }
    void TearDown() override { SysLocale::setPreferredLanguages({}); }
};

// Reads the English table from the bundle's folder without going through the localized lookup. A
// missing table or key gives an empty string, which the caller reports as a missing text.
std::string shippedText(const char* key) {
    auto table = SysBundle::readStringsTable(LDLudoraBundle()->bundlePath() / "en.lproj/Localizable.strings.json");
    if (!table || !table->count(key))
        return {};
    return *table->at(key).string();
}

TEST_F(LDErrorsTest, EveryCodeCarriesTheShippedTextOfItsKey) {
    // Codes 0, 1, 11, 12 and 99 share the text for an unknown error, but the error made must still
    // carry the number it was given.
    struct Case {
        std::int64_t code;
        const char* key;
    } cases[] = {
        {0, "ERROR_UNKNOWN_DESCRIPTION"},
        {1, "ERROR_UNKNOWN_DESCRIPTION"},
        {2, "ERROR_CANCELLED_DESCRIPTION"},
        {3, "ERROR_COMMUNICATIONSFAILURE_DESCRIPTION"},
        {4, "ERROR_USERDENIED_DESCRIPTION"},
        {5, "ERROR_INVALIDCREDENTIALS_DESCRIPTION"},
        {6, "ERROR_NOTAUTHENTICATED_DESCRIPTION"},
        {7, "ERROR_AUTHENTICATIONINPROGRESS_DESCRIPTION"},
        {8, "ERROR_INVALIDPLAYER_DESCRIPTION"},
        {9, "ERROR_SCORENOTSET_DESCRIPTION"},
        {10, "ERROR_PARENTALCONTROLSBLOCKED_DESCRIPTION"},
        {11, "ERROR_UNKNOWN_DESCRIPTION"},
        {12, "ERROR_UNKNOWN_DESCRIPTION"},
        {13, "ERROR_MATCHREQUESTINVALID_DESCRIPTION"},
        {14, "ERROR_UNDERAGE_DESCRIPTION"},
        {15, "ERROR_GAMEUNRECOGNIZED_DESCRIPTION"},
        {16, "ARENET_IS_NOT_SUPPORTED"},
        {17, "ERROR_INVALIDPARAMETER_DESCRIPTION"},
        {18, "ERROR_UNEXPECTEDCONNECTION_DESCRIPTION"},
        {99, "ERROR_UNKNOWN_DESCRIPTION"},
    };
    for (const auto& c : cases) {
        auto error = userErrorForCodeUnderlyingError(c.code);
        EXPECT_EQ(error->domain(), LDErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        ASSERT_TRUE(error->userInfo()) << c.code;
        EXPECT_FALSE(error->underlyingError());
        std::string text = shippedText(c.key);
        EXPECT_FALSE(text.empty()) << c.key << " is missing from the shipped table";
        // A lookup that misses answers with the key itself, so a table whose text equalled its key
        // would let the next check pass without a real hit.
        EXPECT_NE(text, c.key);
        EXPECT_EQ(error->localizedDescription(), text) << c.code;
    }
}

TEST_F(LDErrorsTest, DescriptionsFollowTheLanguageAtTheMomentTheErrorIsMade) {
    std::string english = userErrorForCodeUnderlyingError(LDErrorCode::Cancelled)->localizedDescription();
    SysLocale::setPreferredLanguages({"de"});
    std::string german = userErrorForCodeUnderlyingError(LDErrorCode::Cancelled)->localizedDescription();
    // The German text must differ from the English one and also from the bare key, which a missing
    // German entry would produce.
    EXPECT_NE(english, german);
    EXPECT_NE(german, "ERROR_CANCELLED_DESCRIPTION");
}

TEST_F(LDErrorsTest, MapsStatusCodesOfTheService) {
    // Statuses next to mapped ones, such as 5001, 5021, 5070 and 5074, show that the mapping goes
    // by single numbers and not by ranges. They fall to CommunicationsFailure, as do 4999 and 0.
    struct Case {
        std::int64_t status;
        LDErrorCode code;
    } cases[] = {
        {5000, LDErrorCode::NotAuthenticated},
        {5048, LDErrorCode::NotAuthenticated},
        {5005, LDErrorCode::InvalidPlayer},
        {5010, LDErrorCode::GameUnrecognized},
        {5019, LDErrorCode::GameUnrecognized},
        {5011, LDErrorCode::InvalidCredentials},
        {5073, LDErrorCode::InvalidCredentials},
        {5020, LDErrorCode::Unknown},
        {5052, LDErrorCode::Unknown},
        {5035, LDErrorCode::InvalidParameter},
        {5071, LDErrorCode::InvalidParameter},
        {5001, LDErrorCode::CommunicationsFailure},
        {5021, LDErrorCode::CommunicationsFailure},
        {5070, LDErrorCode::CommunicationsFailure},
        {5074, LDErrorCode::CommunicationsFailure},
        {4999, LDErrorCode::CommunicationsFailure},
        {0, LDErrorCode::CommunicationsFailure},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LDErrorCodeForServerCode(c.status), c.code) << c.status;
}

TEST_F(LDErrorsTest, AMappedErrorKeepsTheServerErrorBeneathIt) {
    auto error = userErrorForServerCodeReason(5005, std::string("no such player"));
    // Status 5005 maps to InvalidPlayer, which is code 8 in the first test; the original 5005 and
    // its reason stay reachable through the underlying error.
    EXPECT_TRUE(error->is(LDErrorDomain, 8));
    auto server = error->underlyingError();
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->is(LDServerErrorDomain, 5005));
    ASSERT_TRUE(server->userInfoValue(SysLocalizedFailureReasonErrorKey));
    EXPECT_EQ(*server->userInfoValue(SysLocalizedFailureReasonErrorKey), SysValue("no such player"));

    // The domain of the given error is not examined.
    auto foreign = userErrorForServerError(SysError::make("Elsewhere", 5011));
    // Status 5011 becomes code 5, invalid credentials, even though the error came from another
    // domain. A null error gives null back, not an unknown error.
    EXPECT_TRUE(foreign->is(LDErrorDomain, 5));
    EXPECT_FALSE(userErrorForServerError(nullptr));
}

TEST_F(LDErrorsTest, AServerErrorWithoutReasonHasNoUserInformation) {
    // Absent and empty differ: no reason or no dictionary leaves the user information unset, while
    // an empty dictionary is kept as one that is present.
    EXPECT_FALSE(serverErrorForCodeWithReason(5000, std::nullopt)->userInfo());
    EXPECT_FALSE(serverErrorForCodeWithUserInfo(5000, std::nullopt)->userInfo());
    EXPECT_TRUE(serverErrorForCodeWithUserInfo(5000, SysDictionary{})->userInfo());
}

} // namespace
} // namespace ludora
