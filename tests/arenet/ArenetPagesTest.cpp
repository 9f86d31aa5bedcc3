// The account pages over HTTPS, as the library's web screens load them: the identity fields, the origin of
// posts, and the commands that the pages hand to the screen.

#include "ArenetTestService.h"

#include "arenet/ArenetPageHtml.h"
#include "arenet/ArenetPages.h"

#include "ludora/host/base/SysDate.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

// The screen's decoding of one value: "--" is "-", "-;" is ":", then the percent escapes.
std::string dashDecoded(const std::string& value) {
    // Two passes, and their order matters. The dash pairs go first, so a dash that comes out of a
    // percent escape is never paired with its neighbour: "%2D%2D" stays two dashes, where decoding
    // percents first would leave "--" and then shrink it to one.
    std::string undashed;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A dash followed by anything else, or standing last, is copied as it is; the length test
        // keeps the look-ahead inside the string.
        if (value[i] == '-' && i + 1 < value.size() && (value[i + 1] == '-' || value[i + 1] == ';')) {
            undashed += value[i + 1] == '-' ? '-' : ':';
            ++i;
        } else {
            undashed += value[i];
        }
    }
    std::string out;
    for (std::size_t i = 0; i < undashed.size(); ++i) {
        // An escape needs two characters after the percent sign, so a cut-off "%4" is copied
        // unchanged. Each escape gives one byte, and a UTF-8 letter is put together from several:
        // "%C3%AB" becomes the two bytes of "ë". Two characters that do not start with a hex digit
        // make std::stoi throw, which fails the test.
        if (undashed[i] == '%' && i + 2 < undashed.size()) {
            out += static_cast<char>(std::stoi(undashed.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += undashed[i];
        }
    }
    return out;
}

// Cuts at every colon and keeps empty parts, so the result has one part more than the text has
// colons, and an empty text gives one empty part. It must run on the raw command: a colon inside a
// value is still "%3A" here and does not cut it.
std::vector<std::string> split(const std::string& command) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto colon = command.find(':', start);
        // For the last part colon is npos, so the length is huge and substr stops at the end of
        // the text.
        parts.push_back(command.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

// The commands that a page sends, in order.
std::vector<std::string> commandsIn(const std::string& html) {
    // Reads the array literal in the page's script instead of running it. A page without the array
    // gives an empty list, which the tests take to mean that the page asks nothing of the screen.
    std::vector<std::string> found;
    auto list = html.find("var commands=[");
    if (list == std::string::npos)
        return found;
    auto end = html.find("];", list);
    // 14 is the length of "var commands=[", so the text starts just after the bracket and ends
    // before "];".
    std::string inside = html.substr(list + 14, end - list - 14);
    // Takes the quotes in pairs and goes on after each closing one. No backslash is interpreted,
    // so a command must not have a single quote inside it.
    for (std::size_t at = 0; (at = inside.find('\'', at)) != std::string::npos;) {
        auto close = inside.find('\'', at + 1);
        found.push_back(inside.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return found;
}

// A command's values by key, decoded, walking the components as the account screen does.
std::map<std::string, std::string> valuesOf(const std::string& command) {
    std::map<std::string, std::string> values;
    auto parts = split(command);
    // Part 0 is the scheme, so the pairs start at 1; a last key without a value is left out. The
    // text "ludora:status:0:alias:%41nn" gives status "0" and alias "Ann". If a key came twice,
    // the later value would win, so tests that care about repeats count the parts themselves.
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2)
        values[parts[i]] = parts[i] == "status" ? parts[i + 1] : dashDecoded(parts[i + 1]);
    return values;
}

// Builds a URL-encoded form body. Only the values are escaped; the names go in as written and so
// must hold no character with a meaning in a form. A space becomes "%20", not a plus sign.
std::string formBody(const std::map<std::string, std::string>& values) {
    std::string body;
    for (const auto& [name, value] : values) {
        if (!body.empty())
            body += '&';
        body += name + '=';
        // The bytes are taken as unsigned because std::isalnum is undefined for negative values,
        // which a plain char can have for the bytes of "ë".
        for (unsigned char c : value) {
            if (std::isalnum(c))
                body += static_cast<char>(c);
            else {
                // Room for the percent sign, two hex digits and the closing zero.
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", c);
                body += escaped;
            }
        }
    }
    return body;
}

// Every test gets its own service with two accounts, Ann and Bob, and a device signed in as Ann.
// Pages take the player from the request's fields, so a test acts as Ann, as Bob or as nobody by
// choosing the fields it passes.
class ArenetPagesTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        annID = service.addAccount("ann@example.org", "right horse", "Ann");
        bobID = service.addAccount("bob@example.org", "brown cow", "Bob");
        device.signIn("ann@example.org", "right horse");
        annToken = device.token;
    }

    std::string origin() const { return "https://127.0.0.1:" + std::to_string(service.port()); }
    std::map<std::string, std::string> identity(const std::string& playerID, const std::string& token) const {
        return {{"x-ld-player-id", playerID}, {"x-ld-auth-token", token}};
    }
    std::pair<int, std::string> get(const std::string& path, std::map<std::string, std::string> fields = {}) {
        return device.request("GET", path, fields);
    }
    // emplace leaves a field alone that the caller has already given, so a test can put in its own
    // origin. With fromHere false and no such field, the request names no origin at all.
    std::pair<int, std::string> post(const std::string& path, const std::map<std::string, std::string>& values,
                                     std::map<std::string, std::string> fields = {}, bool fromHere = true) {
        fields.emplace("content-type", "application/x-www-form-urlencoded");
        if (fromHere)
            fields.emplace("origin", origin());
        return device.request("POST", path, fields, formBody(values));
    }
    // Holds the database lock only for the lookup and returns the account as it stood then. To see
    // the effect of a later request, call it again.
    std::optional<ArenetAccount> account(const std::string& name) {
        std::lock_guard guard(service.service().database().lock());
        return ArenetAccounts::byName(service.service().database(), name);
    }
    // Issues a token straight from the database, without a sign-in, so it also serves accounts
    // that still wait for a new password or for consent. One lock covers the lookup and the issue.
    // The name must belong to an existing account, since the result is used unchecked.
    std::string tokenFor(const std::string& name) {
        ArenetDatabase& database = service.service().database();
        std::lock_guard guard(database.lock());
        auto held = ArenetAccounts::byName(database, name);
        return ArenetAccounts::issueToken(database, held->id, SysDate::now().secondsSince1970);
    }
    // A form that the set-up page accepts as long as the address and nickname are free. The error
    // cases start from it and spoil one thing, so the error that comes back has one cause.
    std::map<std::string, std::string> setupForm(const std::string& email, const std::string& alias) const {
        return {{"email", email}, {"alias", alias}, {"password", "long enough"}, {"password-again", "long enough"}};
    }

    ArenetTestService service;
    // Must stay below service: members are initialised in the order of declaration, and this one
    // reads the port and the fingerprint of the running service.
    ArenetTestDevice device{service.port(), service.fingerprint()};
    std::string annID, bobID, annToken;
};

TEST(ArenetPageCommandTest, ValuesAreEncodedAsTheScreenDecodesThem) {
    struct Case {
        std::string value;
        bool userMade;
        std::string encoded;
    };
    // A value of the service's own only has its dashes doubled and special bytes escaped. A value
    // that a user made also gets its first character escaped, whatever it is: "sendContacts"
    // becomes "%73endContacts", 73 being the hex code of "s", and so no longer equals the key of
    // that name. An empty value stays empty.
    const Case cases[] = {
        {"plain", false, "plain"},
        {"a-b", false, "a--b"},
        {"G:123", false, "G%3A123"},
        {"-", true, "%2D"},
        {"--x", true, "%2D--x"},
        {"sendContacts", true, "%73endContacts"},
        {"Ann \"the\": first", true, "%41nn%20%22the%22%3A%20first"},
        {"Zoë", false, "Zo%C3%AB"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        std::string encoded = ArenetPageCommand::encode(c.value, c.userMade);
        EXPECT_EQ(encoded, c.encoded) << c.value;
        EXPECT_EQ(dashDecoded(encoded), c.value) << c.value;
        // A bare colon would split the value in two and shift every key and value after it.
        EXPECT_EQ(encoded.find(':'), std::string::npos);
    }
    EXPECT_EQ(ArenetPageCommand("ludora").status(0).value("sendContacts", "yes").text(),
              "ludora:status:0:sendContacts:yes");
}

TEST_F(ArenetPagesTest, TheSetupPageMakesAnAccountAndHandsItsIdentityToTheScreen) {
    // Awkward aliases: quotes and a colon, a dash, and the names of keys that the screen looks for.
    int made = 0;
    for (std::string alias : {std::string("Cy \"the\": first"), std::string("-dash-"), std::string("sendContacts"),
                              std::string("status")}) {
        // Each round needs a fresh address, because an address that already has an account is
        // refused.
        std::string email = "p" + std::to_string(++made) + "@example.org";
        auto [code, html] = post("/account/setup", setupForm(email, alias));
        EXPECT_EQ(code, 200);
        auto commands = commandsIn(html);
        ASSERT_EQ(commands.size(), 1u) << alias;
        const std::string& command = commands[0];
        EXPECT_EQ(command.rfind("ludora:status:0:player-id:", 0), 0u) << command;
        auto parts = split(command);
        // The scheme and five pairs of key and value make 11 parts, so the keys stand at the odd
        // places. A colon that slipped through from an alias would raise the count.
        ASSERT_EQ(parts.size(), 11u) << command;
        EXPECT_EQ((std::vector<std::string>{parts[1], parts[3], parts[5], parts[7], parts[9]}),
                  (std::vector<std::string>{"status", "player-id", "auth-token", "vantor-id", "alias"}));
        // No value can stand for a key: the screen finds each key as the first component equal to it.
        EXPECT_EQ(std::count(parts.begin(), parts.end(), "sendContacts"), 0) << command;
        // The one match is the key itself. For the alias "status" the command holds "%73tatus",
        // which does not count.
        EXPECT_EQ(std::count(parts.begin(), parts.end(), "status"), 1) << command;
        auto values = valuesOf(command);
        auto stored = account(email);
        ASSERT_TRUE(stored) << alias;
        EXPECT_EQ(values["player-id"], stored->playerID);
        EXPECT_EQ(values["alias"], alias);
        EXPECT_EQ(values["vantor-id"], email);
        // The token is the new account's: the device signs in silently with it.
        ArenetTestDevice newDevice{service.port(), service.fingerprint()};
        newDevice.token = values["auth-token"];
        auto signIn = newDevice.call("ld-authenticate-user");
        EXPECT_EQ(signIn.status(), 0);
        EXPECT_EQ(*signIn.result()["alias"]->string(), alias);
    }
}

TEST_F(ArenetPagesTest, SetupFormErrorsStandBesideTheirFieldAndMakeNothing) {
    struct Case {
        std::map<std::string, std::string> form;
        std::string field;
        std::string message;
    };
    // Applies one change to a valid form and returns the result, so each case below shows just
    // what is wrong with it.
    auto form = [&](auto change) {
        auto values = setupForm("new@example.org", "Newt");
        change(values);
        return values;
    };
    // "ann" is refused because of "Ann", so nicknames are compared without regard to case. The
    // short password is set in both fields; otherwise the two would also differ and a second error
    // could come in.
    const Case cases[] = {
        {form([](auto& v) { v["email"] = "not an address"; }), "email", "valid e-mail address"},
        {form([](auto& v) { v["email"] = "ann@example.org"; }), "email", "already has an account"},
        {form([](auto& v) { v["alias"] = "ann"; }), "alias", "nickname is taken"},
        {form([](auto& v) { v["alias"] = ""; }), "alias", "1 to 64"},
        {form([](auto& v) { v["password"] = v["password-again"] = "short"; }), "password", "at least 8"},
        {form([](auto& v) { v["password-again"] = "something else"; }), "password-again", "not the same"},
    };
    for (const Case& c : cases) {
        auto [code, html] = post("/account/setup", c.form);
        // A form with errors is still answered with 200, so only the missing command and the error
        // text tell it from a success.
        EXPECT_EQ(code, 200);
        EXPECT_TRUE(commandsIn(html).empty()) << c.message;
        auto error = html.find("id=\"" + c.field + "-error\"");
        ASSERT_NE(error, std::string::npos) << c.message;
        // The search starts at the error element of the field, so a message standing earlier in
        // the page does not count.
        EXPECT_NE(html.find(c.message, error), std::string::npos) << c.message;
        EXPECT_NE(html.find("name=\"" + c.field + "\""), std::string::npos);
        EXPECT_FALSE(account("new@example.org")) << c.message;
    }
    // What the player typed comes back, escaped; a password never does.
    auto values = setupForm("x\"><b>", "Newt");
    auto [code, html] = post("/account/setup", values);
    EXPECT_NE(html.find("value=\"x&quot;&gt;&lt;b&gt;\""), std::string::npos);
    EXPECT_EQ(html.find("long enough"), std::string::npos);
}

TEST_F(ArenetPagesTest, QueryValuesAreShownEscaped) {
    auto [code, html] = get("/account/setup?email=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    EXPECT_EQ(code, 200);
    // Looks for the tag together with "alert", since the page may have script elements of its own.
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_NE(html.find("&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // The report page needs a valid identity; without one it would answer with a status command
    // and never show the value.
    auto [reportCode, report] = get("/report?reported-player-id=%3Cb%3E", identity(annID, annToken));
    EXPECT_NE(report.find("&lt;b&gt;"), std::string::npos);
    EXPECT_EQ(report.find("<b>"), std::string::npos);
    auto [passwordCode, password] = get("/account/password?vantorId=a%27b%40example.org");
    EXPECT_NE(password.find("value=\"a&#39;b@example.org\""), std::string::npos);
    // The set-up and terms pages link outside through the screen.
    auto [setupCode, setup] = get("/account/setup");
    EXPECT_NE(setup.find("href=\"external-" + service.service().options().publicBase + "/terms\""), std::string::npos);
}

TEST_F(ArenetPagesTest, PostsFromAnotherOriginOrNoneAreRefusedAndChangeNothing) {
    struct Case {
        std::map<std::string, std::string> fields;
        bool fromHere;
    };
    // In turn: another site, the literal "null" that browsers send for an opaque origin, the right
    // host with the wrong port, a foreign referring page without an origin, and neither field.
    const Case cases[] = {
        {{{"origin", "https://evil.example"}}, false},
        {{{"origin", "null"}}, false},
        {{{"origin", "https://127.0.0.1:1"}}, false},
        {{{"referer", "https://evil.example/page"}}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        auto [code, html] = post("/account/setup", setupForm("new@example.org", "Newt"), c.fields, c.fromHere);
        EXPECT_EQ(code, 403);
        EXPECT_TRUE(commandsIn(html).empty());
        EXPECT_FALSE(account("new@example.org"));
        // The second post carries Ann's valid identity, which shows that a good token does not
        // make up for a wrong origin.
        auto fields = identity(annID, annToken);
        fields.insert(c.fields.begin(), c.fields.end());
        auto [editCode, edit] = post("/account/edit", {{"alias", "Mallory"}}, fields, c.fromHere);
        EXPECT_EQ(editCode, 403);
        EXPECT_EQ(account("ann@example.org")->alias, "Ann");
    }
    // A referring page of the service's own is taken where a browser names no origin.
    auto [code, html] = post("/account/setup", setupForm("new@example.org", "Newt"),
                             {{"referer", origin() + "/account/setup?email=x"}}, false);
    EXPECT_EQ(code, 200);
    EXPECT_TRUE(account("new@example.org"));
}

TEST_F(ArenetPagesTest, AMissingOrStaleIdentityGetsStatus5000AndChangesNothing) {
    std::string bobToken = tokenFor("bob@example.org");
    std::string revoked = tokenFor("ann@example.org");
    {
        // The inner block gives the lock back before the requests below, which the service answers
        // from the same database. Only this token is revoked; annToken stays valid.
        std::lock_guard guard(service.service().database().lock());
        ArenetAccounts::revoke(service.service().database(), revoked);
    }
    // Both fields are needed and must belong together: either one alone fails, and so does Bob's
    // valid token beside Ann's ID.
    const std::map<std::string, std::string> identities[] = {
        {},
        {{"x-ld-player-id", annID}},
        {{"x-ld-auth-token", annToken}},
        identity(annID, "made-up"),
        identity(annID, revoked),
        identity(annID, bobToken), // another player's token
    };
    for (const char* path : {"/account/edit", "/account/authorize", "/report", "/friends/find"}) {
        for (const auto& fields : identities) {
            auto [code, html] = get(path, fields);
            EXPECT_EQ(commandsIn(html), std::vector<std::string>{"ludora:status:5000"}) << path;
        }
    }
    for (const auto& fields : identities) {
        auto [code, html] = post("/account/edit", {{"alias", "Annie"}, {"first-name", "A"}}, fields);
        EXPECT_EQ(commandsIn(html), std::vector<std::string>{"ludora:status:5000"});
        auto report = post("/report", {{"reported-player-id", bobID}, {"reason", "cheating"}}, fields);
        EXPECT_EQ(commandsIn(report.second), std::vector<std::string>{"ludora:status:5000"});
    }
    EXPECT_EQ(account("ann@example.org")->alias, "Ann");
    EXPECT_FALSE(account("ann@example.org")->firstName);
    // Taken after the last request and held to the end of the test, while the reports are counted.
    std::lock_guard guard(service.service().database().lock());
    auto reports = service.service().database().prepare("SELECT COUNT(*) FROM reports");
    ASSERT_TRUE(reports.step());
    EXPECT_EQ(reports.integer(0), 0);
}

TEST_F(ArenetPagesTest, TheEditPageStoresTheDetailsThenTellsTheScreen) {
    auto [code, html] = get("/account/edit", identity(annID, annToken));
    EXPECT_NE(html.find("href=\"photo:\""), std::string::npos);
    // The nickname prompt starts from the nickname, encoded as a player's value, and calls the page back.
    EXPECT_NE(html.find("href=\"prompt:title:Your%20new%20nickname:initialValue:%41nn:okButton:Save:cancelButton:"
                        "Cancel:autoCorrect:off:okCallback:ldNewAlias:cancelCallback:ldKeepAlias\""),
              std::string::npos);
    EXPECT_NE(html.find("function ldNewAlias("), std::string::npos);
    EXPECT_NE(html.find("value=\"Ann\""), std::string::npos);
    EXPECT_TRUE(commandsIn(html).empty());

    // "BOB" collides with "Bob" despite the capitals. The page returns with the error and no
    // command, so the screen stays open.
    auto [taken, again] = post("/account/edit", {{"alias", "BOB"}}, identity(annID, annToken));
    EXPECT_TRUE(commandsIn(again).empty());
    EXPECT_NE(again.find("id=\"alias-error\""), std::string::npos);
    EXPECT_EQ(account("ann@example.org")->alias, "Ann");

    auto [saved, done] =
        post("/account/edit", {{"alias", "Ann: -the- \"first\""}, {"first-name", "Ann"}, {"last-name", "sendContacts"}},
             identity(annID, annToken));
    auto commands = commandsIn(done);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].rfind("ludora:status:0:", 0), 0u);
    auto values = valuesOf(commands[0]);
    EXPECT_EQ(values["alias"], "Ann: -the- \"first\"");
    EXPECT_EQ(values["firstName"], "Ann");
    EXPECT_EQ(values["lastName"], "sendContacts");
    auto parts = split(commands[0]);
    // The last name equals a key of the import page, yet arrives with its first letter escaped and
    // so matches no part of the command.
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "sendContacts"), 0);
    auto stored = account("ann@example.org");
    EXPECT_EQ(stored->alias, "Ann: -the- \"first\"");
    EXPECT_EQ(stored->firstName, "Ann");
    EXPECT_EQ(stored->lastName, "sendContacts");
}

TEST_F(ArenetPagesTest, AReportIsStoredAndClosesTheScreen) {
    // Swaps the first two characters of the ID for "G%3A", so the page finds Bob only if it
    // decodes the query value before the lookup.
    auto [code, html] =
        get("/report?reported-player-id=" + std::string("G%3A") + bobID.substr(2), identity(annID, annToken));
    EXPECT_NE(html.find(">Bob<"), std::string::npos);
    // No reason is given, so the form comes back with an error and the screen is not told to
    // close.
    auto [missing, again] = post("/report", {{"reported-player-id", bobID}}, identity(annID, annToken));
    EXPECT_TRUE(commandsIn(again).empty());
    EXPECT_NE(again.find("class=\"error\""), std::string::npos);
    auto [sent, done] = post("/report", {{"reported-player-id", bobID}, {"reason", "name"}, {"comment", "rude"}},
                             identity(annID, annToken));
    EXPECT_EQ(commandsIn(done), std::vector<std::string>{"ludora:status:0"});
    std::lock_guard guard(service.service().database().lock());
    auto row = service.service().database().prepare("SELECT reason, comment FROM reports");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "name");
    EXPECT_EQ(row.text(1), "rude");
}

TEST_F(ArenetPagesTest, TheImportPageAsksAndHonoursTheRestriction) {
    auto fields = identity(annID, annToken);
    auto [code, html] = get("/friends/find", fields);
    EXPECT_NE(html.find("value=\"yes\""), std::string::npos);
    auto yes = post("/friends/find", {{"choice", "yes"}}, fields);
    EXPECT_EQ(commandsIn(yes.second), std::vector<std::string>{"ludora:status:0:sendContacts:yes"});
    auto no = post("/friends/find", {{"choice", "no"}}, fields);
    EXPECT_EQ(commandsIn(no.second), std::vector<std::string>{"ludora:status:0:sendContacts:no"});

    fields["x-ld-restrict-friend-add"] = "true";
    auto [restrictedCode, restricted] = get("/friends/find", fields);
    EXPECT_EQ(restricted.find("value=\"yes\""), std::string::npos);
    EXPECT_NE(restricted.find("turned off"), std::string::npos);
    // The restriction is applied to the post as well as to the form: a "yes" sent anyway is
    // answered with "no".
    auto refused = post("/friends/find", {{"choice", "yes"}}, fields);
    EXPECT_EQ(commandsIn(refused.second), std::vector<std::string>{"ludora:status:0:sendContacts:no"});
}

TEST_F(ArenetPagesTest, ThePasswordPageChecksTheOldPasswordAndHandsOverTheOnlyNewToken) {
    service.setState("bob@example.org", ArenetAccountState::ChangePassword);
    // Issued before the change of password, so that the test can show below that the change ends
    // it.
    std::string oldToken = tokenFor("bob@example.org");
    std::map<std::string, std::string> form{{"vantor-id", "bob@example.org"},
                                            {"old-password", "wrong"},
                                            {"password", "a new secret"},
                                            {"password-again", "a new secret"}};
    // No identity fields are sent: this page knows the player by the address and the old password.
    // A wrong one leaves the account waiting for its change.
    auto [wrongCode, wrong] = post("/account/password", form);
    EXPECT_TRUE(commandsIn(wrong).empty());
    EXPECT_NE(wrong.find("id=\"old-password-error\""), std::string::npos);
    EXPECT_EQ(account("bob@example.org")->state, ArenetAccountState::ChangePassword);

    form["old-password"] = "brown cow";
    auto [code, html] = post("/account/password", form);
    auto commands = commandsIn(html);
    ASSERT_EQ(commands.size(), 1u);
    auto values = valuesOf(commands[0]);
    EXPECT_EQ(values["status"], "0");
    EXPECT_EQ(values["player-id"], bobID);
    EXPECT_EQ(values["vantor-id"], "bob@example.org");
    EXPECT_EQ(values["alias"], "Bob");
    EXPECT_EQ(account("bob@example.org")->state, ArenetAccountState::Active);
    ArenetTestDevice bob{service.port(), service.fingerprint()};
    bob.token = oldToken;
    EXPECT_EQ(bob.call("ld-authenticate-user").status(), 5000) << "the old token is gone";
    bob.token = values["auth-token"];
    EXPECT_EQ(bob.call("ld-authenticate-user").status(), 0);
    // The new password also works for an ordinary sign-in, so it was stored and not just used to
    // issue the token.
    EXPECT_EQ(bob.signIn("bob@example.org", "a new secret").status(), 0);
}

TEST_F(ArenetPagesTest, TheAuthorizePageTakesTheWaitingAccountsTokenAndActivatesIt) {
    service.setState("bob@example.org", ArenetAccountState::Authorize);
    std::string token = tokenFor("bob@example.org");
    auto fields = identity(bobID, token);
    auto [code, html] = get("/account/authorize", fields);
    EXPECT_TRUE(commandsIn(html).empty());
    EXPECT_NE(html.find("bob@example.org"), std::string::npos);
    // Only the post with the consent activates the account; loading the page must leave its state
    // alone.
    EXPECT_EQ(account("bob@example.org")->state, ArenetAccountState::Authorize) << "looking changes nothing";
    auto [posted, done] = post("/account/authorize", {{"agree", "yes"}}, fields);
    auto commands = commandsIn(done);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].rfind("ludora:status:0:", 0), 0u);
    EXPECT_EQ(valuesOf(commands[0])["vantor-id"], "bob@example.org");
    EXPECT_EQ(account("bob@example.org")->state, ArenetAccountState::Active);
    // A waiting account opens no other page.
    service.setState("bob@example.org", ArenetAccountState::Authorize);
    // The status is 5029 and not the 5000 of a missing or stale identity, so the screen can tell
    // an account that waits for consent from a player who has to sign in again.
    EXPECT_EQ(commandsIn(get("/account/edit", fields).second), std::vector<std::string>{"ludora:status:5029"});
}

} // namespace
} // namespace ludora::arenet::test
