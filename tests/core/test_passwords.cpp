// Stored password form, the clear-text-once rule, the password window and Space Master mode.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <regex>

#include "core/context.h"
#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/statereset.h"
#include "core/windows.h"
#include "core/ui/frmPassword.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

std::string hex(const std::vector<std::uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

class PasswordTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    Variant stored(const char* sql, long long id) { return db().scalar(sql, {Variant(id)}); }
    // The race password check looks at the race row alone: no game row is needed.
    long long race(const std::string& title, const std::string& password) {
        return build::race(db(), 0).title(title).password(password).insert();
    }
};

TEST(PasswordHashTest, Pbkdf2KnownAnswer) {
    // RFC 7914 section 11: PBKDF2-HMAC-SHA256, P = "passwd", S = "salt", c = 1, dkLen = 64.
    std::vector<std::uint8_t> salt{'s', 'a', 'l', 't'};
    EXPECT_EQ(hex(pbkdf2Sha256("passwd", salt, 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

TEST(PasswordHashTest, FixedPhcTextVerifies) {
    // Salt 00..0f, 1000 rounds, password "Tr0ub4dour", written by an independent PBKDF2.
    const std::string phc = "$pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0ODw$f8pkBlRtvq+zSX70ulI/omZ8YVsPy0lMFfDsa7EeISE";
    auto h = parsePasswordHash(phc);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->iterations, 1000);
    EXPECT_EQ(hex(h->salt), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(h->key.size(), 32u);
    EXPECT_TRUE(IsPasswordHash(phc));
    EXPECT_TRUE(VerifyPassword("Tr0ub4dour", phc));
    EXPECT_FALSE(VerifyPassword("tr0ub4dour", phc));
    EXPECT_FALSE(VerifyPassword("Tr0ub4dour ", phc));
    EXPECT_EQ(base64NoPad(h->salt), "AAECAwQFBgcICQoLDA0ODw");
}

TEST(PasswordHashTest, DamagedHashesMatchNothing) {
    for (const std::string bad : {"$pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0ODw",
                                  "$pbkdf2-sha256$i=x$AAECAwQFBgcICQoLDA0ODw$f8pk",
                                  "$pbkdf2-sha256$i=0$AAECAwQFBgcICQoLDA0ODw$f8pk",
                                  "$pbkdf2-sha256$i=1000$AA!C$f8pkBlRtvq",
                                  "$pbkdf2-sha256$i=1000$$"}) {
        EXPECT_FALSE(parsePasswordHash(bad)) << bad;
        EXPECT_FALSE(VerifyPassword("", bad)) << bad;
        EXPECT_FALSE(VerifyPassword(bad, bad)) << bad;
    }
}

TEST(PasswordHashTest, OnlyTheParametersThisProgramWritesAreAccepted) {
    const std::vector<std::uint8_t> salt(16, 7);
    auto phc = [&](int iterations, std::size_t saltBytes, std::size_t keyBytes, const std::string& password) {
        std::vector<std::uint8_t> s(salt.begin(), salt.begin() + static_cast<long>(std::min<std::size_t>(saltBytes, 16)));
        s.resize(saltBytes, 7);
        auto key = pbkdf2Sha256(password, s, iterations, keyBytes);
        return "$pbkdf2-sha256$i=" + std::to_string(iterations) + "$" + base64NoPad(s) + "$" + base64NoPad(key);
    };
    EXPECT_TRUE(VerifyPassword("pw", phc(1000, 16, 32, "pw")));
    // A short key would let wrong entries through; a long or short salt is not ours either.
    for (auto [saltBytes, keyBytes] : {std::pair<std::size_t, std::size_t>{16, 1}, {16, 16}, {16, 64}, {8, 32}, {32, 32}}) {
        std::string h = phc(1000, saltBytes, keyBytes, "pw");
        EXPECT_FALSE(parsePasswordHash(h)) << h;
        EXPECT_FALSE(VerifyPassword("pw", h)) << h;
    }
    // Counts outside the band are refused before any work: a planted huge count cannot freeze the check.
    for (const char* count : {"999", "5000001", "999999999"}) {
        std::string h = std::string("$pbkdf2-sha256$i=") + count + "$" + base64NoPad(salt) + "$" +
                        base64NoPad(std::vector<std::uint8_t>(32, 1));
        EXPECT_FALSE(parsePasswordHash(h)) << count;
        EXPECT_FALSE(VerifyPassword("pw", h)) << count;
    }
    EXPECT_TRUE(parsePasswordHash("$pbkdf2-sha256$i=5000000$" + base64NoPad(salt) + "$" +
                                  base64NoPad(std::vector<std::uint8_t>(32, 1))));
    EXPECT_THROW(HashPassword("pw", 999), VtError);
    EXPECT_THROW(HashPassword("pw", kMaxHashIterations + 1), VtError);
}

TEST(PasswordHashTest, HashIterationsSettingBelowTheMinimumIsRefused) {
    auto d = makeTempDir();
    auto ini = (d / "veltrane.ini").string();
    const int standard = InstallSettings{}.hashIterations;
    for (auto [text, expect] : std::vector<std::pair<std::string, int>>{
             {"1000", standard}, {"99999", standard}, {"100000", 100000}, {"750000", 750000},
             {"5000000", 5000000}, {"5000001", standard}, {"999999999", standard}, {"-5", standard}}) {
        std::ofstream(ini) << "HashIterations = " << text << "\n";
        EXPECT_EQ(InstallSettings::load(ini).hashIterations, expect) << text;
    }
    std::filesystem::remove_all(d);
}

TEST_F(PasswordTest, HashPasswordMakesSaltedPhcText) {
    std::string a = HashPassword("Rosebud");
    std::string b = HashPassword("Rosebud");
    std::regex form(R"(^\$pbkdf2-sha256\$i=1000\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}$)");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_LT(a.size(), 100u);
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_TRUE(VerifyPassword("Rosebud", a));
    EXPECT_TRUE(VerifyPassword("Rosebud", b));
    EXPECT_FALSE(VerifyPassword("rosebud", a));
    // The count travels with the hash: a new setting leaves old hashes working.
    ctx().settings.hashIterations = 2000;
    EXPECT_TRUE(VerifyPassword("Rosebud", a));
    EXPECT_NE(HashPassword("Rosebud").find("$i=2000$"), std::string::npos);
}

TEST_F(PasswordTest, EmptyClearAndNullStoredValues) {
    EXPECT_EQ(HashPassword(""), "");
    EXPECT_TRUE(VerifyPassword("", std::string()));
    EXPECT_FALSE(VerifyPassword("x", std::string()));
    EXPECT_TRUE(VerifyPassword("Old Pass", std::string("Old Pass")));
    EXPECT_FALSE(VerifyPassword("old pass", std::string("Old Pass")));
    EXPECT_FALSE(IsPasswordHash("Old Pass"));
    EXPECT_FALSE(VerifyPassword("", std::nullopt));
}

TEST_F(PasswordTest, ClearTextRacePasswordAcceptedOnceThenEveryRowRehashed) {
    auto r1 = race("Kethrin", "Moon Gate");
    auto r2 = race("Vossar", "Moon Gate");
    auto r3 = race("Ulm", "moon gate");
    dlg.passwords = {"Moon Gate"};
    EXPECT_TRUE(CheckRacePassword(RaceId(r1)));
    EXPECT_EQ(dlg.shown.front().text, "Please Enter Race Password");
    const char* q = "select Password from Race where RaceID = ?";
    std::string h1 = stored(q, r1).toText(), h2 = stored(q, r2).toText();
    EXPECT_TRUE(IsPasswordHash(h1));
    EXPECT_TRUE(IsPasswordHash(h2));
    EXPECT_NE(h1, h2);
    EXPECT_EQ(stored(q, r3).toText(), "moon gate");  // another password (case counts) stays
    // Both races still accept it, now through the hash.
    dlg.passwords = {"Moon Gate"};
    EXPECT_TRUE(CheckRacePassword(RaceId(r2)));
    dlg.passwords = {"Moon Gate"};
    EXPECT_TRUE(CheckRacePassword(RaceId(r1)));
    EXPECT_EQ(stored(q, r1).toText(), h1);  // a hashed value is not hashed again
}

TEST_F(PasswordTest, WrongEntriesAreRefusedUntilCancel) {
    auto r = race("Kethrin", HashPassword("amber"));
    dlg.passwords = {"Amber", "amber!"};
    EXPECT_FALSE(CheckRacePassword(RaceId(r)));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kIncorrectPassword, kIncorrectPassword}));
    EXPECT_FALSE(logon().bCorrectPassword);
}

TEST_F(PasswordTest, RaceCheckSkippedForDefaultRaceAndSpaceMaster) {
    auto r = race("Kethrin", HashPassword("amber"));
    setLoggedOnRace(RaceId(r));
    EXPECT_TRUE(CheckRacePassword(RaceId(r)));
    setLoggedOnRace({});
    setSpaceMasterMode(true);
    EXPECT_TRUE(CheckRacePassword(RaceId(r)));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(PasswordTest, EmptyStoredPasswordTakesEmptyEntryAndStaysEmpty) {
    auto r = race("Kethrin", "");
    dlg.passwords = {""};
    EXPECT_TRUE(CheckRacePassword(RaceId(r)));
    EXPECT_EQ(stored("select Password from Race where RaceID = ?", r).toText(), "");
}

TEST_F(PasswordTest, MissingRaceRowCannotSucceed) {
    dlg.passwords = {""};
    EXPECT_FALSE(CheckRacePassword(RaceId(999)));
    EXPECT_EQ(dlg.messages().front(), "Password retrieval failure");
}

TEST_F(PasswordTest, ClearSpaceMasterPasswordRehashedInEveryGameAndMasterPassword) {
    auto g1 = build::game(db()).name("Alpha").smPassword("referee").insert();
    auto g2 = build::game(db()).name("Beta").smPassword("referee").insert();
    setCurrentGameId(GameId(g1));
    setMasterPassword("referee");
    dlg.passwords = {"referee"};
    EXPECT_TRUE(askSpaceMasterPassword());
    EXPECT_EQ(dlg.shown.front().text, "Please Enter SM Password");
    EXPECT_FALSE(spaceMasterMode());        // a one-off prompt changes no mode
    EXPECT_FALSE(logon().bSMPrompt);  // cleared whatever the outcome
    const char* q = "select SMPassword from Game where GameID = ?";
    EXPECT_TRUE(IsPasswordHash(stored(q, g1).toText()));
    EXPECT_TRUE(IsPasswordHash(stored(q, g2).toText()));
    EXPECT_EQ(logon().MasterPassword, stored(q, g1).toText());
    dlg.passwords = {"referee"};
    EXPECT_TRUE(askSpaceMasterPassword());
}

TEST_F(PasswordTest, SpacemasterOnAndOff) {
    auto g = build::game(db()).name("Alpha").turn(12).impulse(3).hashedSMPassword("referee").insert();
    setCurrentGameId(GameId(g));
    setCurrentGameImpulse(3);
    setMasterPassword(db().scalar("select SMPassword from Game").toText());

    dlg.passwords = {"referee"};
    SpacemasterOn();
    EXPECT_TRUE(spaceMasterMode());
    EXPECT_EQ(currentCaption(), "Alpha  Turn 12 Impulse 3 (SM)");

    // A failed attempt while on turns the mode off and the caption loses the mark.
    dlg.clear();
    dlg.passwords = {"Referee"};
    SpacemasterOn();
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_EQ(dlg.lastMessage(),
              "No valid Space Master password entered. Use Default Race (Ctrl-R) to log on as a race-level user");
    EXPECT_EQ(currentCaption(), "Alpha  Turn 12 Impulse 3");

    dlg.passwords = {"referee"};
    SpacemasterOn();
    SpacemasterOff();
    EXPECT_FALSE(spaceMasterMode());
}

TEST_F(PasswordTest, EmptyMasterPasswordBeforeAnyGameTakesEmptyEntry) {
    dlg.passwords = {""};
    SpacemasterOn();
    EXPECT_TRUE(spaceMasterMode());
}

// The window itself: what can be typed, and a refusal keeps it open.
TEST_F(PasswordTest, PasswordWindowRefusesAndFiltersKeys) {
    int calls = 0;
    ui::frmPassword w("Please Enter Race Password", [&](const std::string& e) {
        ++calls;
        return e == "abcd";
    });
    w.show();
    auto* txt = child<QLineEdit>(w, "txtPassword");
    auto* ok = child<QPushButton>(w, "cmdOK");
    ASSERT_TRUE(txt && ok);
    EXPECT_EQ(txt->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(w.windowTitle(), "Please Enter Race Password");
    EXPECT_EQ(child<QPushButton>(w, "cmdCancel")->toolTip(), "Cancel entry of password");

    QTest::keyClicks(txt, "ab'cd'");
    EXPECT_EQ(txt->text(), "abcd");
    QTest::keyClick(ok, '\'');  // discarded wherever the focus is
    txt->setText("abc");
    ok->click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kIncorrectPassword});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(txt->text(), "abc");
    // The password typed again replaces the refused one instead of running on from its end.
    QTest::keyClicks(txt, "abcd");
    EXPECT_EQ(txt->text(), "abcd");

    txt->clear();
    QTest::keyClicks(txt, std::string(30, 'x').c_str());
    EXPECT_EQ(txt->text().size(), 24);
    txt->insert("z'");  // pasted apostrophes are refused too
    EXPECT_FALSE(txt->text().contains('\''));

    txt->setText("abcd");
    ok->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(calls, 2);

    // Escape cancels, as in every other window.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vt::test
