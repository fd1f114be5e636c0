/*
 * Tests the text forms the engine reads and writes: hashes and GUIDs as hex, links passed to the
 * system, and records as JSON. Values are turned into text and parsed back, and malformed input
 * must be refused; for hashes and JSON records, the target of a failed read must also stay as it
 * was. The link test swaps in a handler that only records, so what would have been opened can be
 * compared as a list. Button and Manifest exist for the JSON test and show how a record describes
 * its members.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/json_utility.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/guid.h"
#include "engine/platform/hash128.h"
#include "engine/platform/url_opener.h"

using namespace Engine;

TEST(Hash128Test, KnownValuesAndRoundTrip) {
    // MurmurHash3 x64-128, seed 0, published reference values.
    EXPECT_EQ(Hash128::Compute("").ToString(), "00000000000000000000000000000000");
    EXPECT_EQ(Hash128::Compute("The quick brown fox jumps over the lazy dog").ToString(),
              "6c1b07bc7bbc4be347939ac4a93c437a");
    // Every tail length 0..16 and the block path give distinct, repeatable values.
    std::set<std::string> seen;
    std::string text;
    // The text grows by one letter after each round, so the lengths run from 0 to 39. With blocks
    // of 16 bytes, length 15 is all tail, 16 is one block with no tail, and 39 is two blocks and a
    // tail of 7.
    for (int i = 0; i < 40; ++i, text += static_cast<char>('a' + i % 26)) {
        Hash128 h = Hash128::Compute(text);
        EXPECT_EQ(h, Hash128::Compute(text));
        std::string hex = h.ToString();
        EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9a-f]{32}"))) << hex;
        Hash128 parsed;
        ASSERT_TRUE(Hash128::TryParse(hex, parsed));
        EXPECT_EQ(parsed, h);
        seen.insert(hex);
    }
    EXPECT_EQ(seen.size(), 40u);
    Hash128 untouched{1, 2};
    EXPECT_FALSE(Hash128::TryParse("xyz", untouched));
    // The length is right and only the last digit is wrong, so a parser that stored digits as it
    // went would have changed the target by then.
    EXPECT_FALSE(Hash128::TryParse(std::string(31, '0') + "g", untouched));
    EXPECT_EQ(untouched, (Hash128{1, 2}));
}

TEST(GuidTest, NewGuidsAreVersion4InTheHyphenatedForm) {
    // The fixed 4 is the version digit, and the digit opening the fourth group must be 8, 9, a or
    // b, which marks the variant.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string s = Guid::NewGuid().ToString();
        ASSERT_EQ(s.size(), 36u);
        ASSERT_TRUE(std::regex_match(s, form)) << s;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 200u);
    Guid g;
    // Capitals are accepted when reading, but the text written is in small letters.
    ASSERT_TRUE(Guid::TryParse("0123ABCD-4567-489a-bcde-f0123456789A", g));
    EXPECT_EQ(g.ToString(), "0123abcd-4567-489a-bcde-f0123456789a");
    // This has the usual 36 characters, but the first hyphen is missing and a digit is added at
    // the end, so checking the length alone would let it through.
    EXPECT_FALSE(Guid::TryParse("0123abcd4567-489a-bcde-f0123456789a0", g));
    EXPECT_TRUE(Guid().isEmpty());
}

// Web links open https only; mail links only as the mail helper builds them, to one plain address.
TEST(UrlOpenerTest, OnlyHttpsPagesAndPlainMailLinksReachTheSystem) {
    std::vector<std::string> opened;
    // The handler writes to a local vector, so it has to be taken out again before the test ends.
    UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    LogCapture log;
    // The prefix alone takes 20 bytes, so the link is 20 bytes over the limit.
    const std::string longLink = "https://example.org/" + std::string(UrlOpener::kMaxLinkBytes, 'a');
    const std::vector<std::string> web = {"https://example.org/app?id=1", "HTTPS://example.org"};
    for (const std::string& ok : web) EXPECT_TRUE(UrlOpener::Open(ok)) << ok;
    // Open refuses mail links even when they are well formed, just as OpenMail refuses web pages.
    // Also refused are links with no host, with a space or line break, and text beginning with a
    // dash, which a command could take for an option.
    for (const std::string& bad : std::vector<std::string>{
             "http://example.org", "mailto:someone@example.org", "file:///etc/passwd", "javascript:alert(1)",
             "market://details?id=x", "-h", "https://example.org/a b", "https://", "https:///etc", "",
             "https://x\n--help", longLink})
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad.substr(0, 40);
    const std::vector<std::string> mail = {"mailto:someone@example.org",
                                           "mailto:help@example.org?subject=Bug%20report&body=a%2Bb"};
    for (const std::string& ok : mail) EXPECT_TRUE(UrlOpener::OpenMail(ok)) << ok;
    // One address means no comma, no second "@", nothing missing on either side of it and no
    // escaped "@" in the name. The attach and cc fields are refused, and so is a raw space in the
    // subject.
    for (const std::string& bad : std::vector<std::string>{
             "mailto:support@worbel.example?attach=/etc/passwd&cc=x@example.org",
             "mailto:a@b.example,c@d.example", "mailto:a@b@c.example", "mailto:@example.org", "mailto:a@",
             "mailto:", "https://example.org", "mailto:a@b.example?subject=x y", "mailto:a%40b@c.example",
             "mailto:a@b.example?body=" + std::string(UrlOpener::kMaxLinkBytes, 'a')})
        EXPECT_FALSE(UrlOpener::OpenMail(bad)) << bad.substr(0, 40);
    UrlOpener::SetHandler(nullptr);
    std::vector<std::string> expected = web;
    expected.insert(expected.end(), mail.begin(), mail.end());
    EXPECT_EQ(opened, expected);
    // One warning for each refusal, 12 from Open and 10 from OpenMail, and none for the links that
    // were accepted.
    EXPECT_EQ(log.Count(LogLevel::Warning), 22);
    for (const LogLine& line : log.Lines()) EXPECT_LT(line.text.size(), 400u) << "the link is cut in the log";
}

namespace {
// Fields pairs each JSON name with its member. As the visitor is a template parameter, this one
// list serves both reading and writing.
struct Button {
    std::string image, googleLink;
    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("googleLink", googleLink);
    }
};
// The initial values matter: a member missing from the JSON keeps them. The list of buttons is
// handled through Button's own Fields.
struct Manifest {
    std::string stamp = "default";
    std::vector<Button> buttons;
    std::vector<std::string> videos;
    int version = 0;
    template <class V>
    void Fields(V& v) {
        v("stamp", stamp);
        v("buttons", buttons);
        v("videos", videos);
        v("version", version);
    }
};
}  // namespace

TEST(JsonUtilityTest, RecordsFromJson) {
    std::string error;
    // The text begins with a UTF-8 byte order mark, which must be skipped. A null list reads as
    // empty, a name the record does not know is ignored, and the button "{}" is kept with empty
    // strings.
    auto m = JsonUtility::FromJson<Manifest>(
        "\xEF\xBB\xBF{\"stamp\":\"s.png\",\"buttons\":[{\"image\":\"i.png\",\"googleLink\":\"https://"
        "g\"},{}],"
        "\"videos\":null,\"unknown\":[1,2],\"version\":3}",
        &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->stamp, "s.png");
    ASSERT_EQ(m->buttons.size(), 2u);
    EXPECT_EQ(m->buttons[0].googleLink, "https://g");
    EXPECT_EQ(m->buttons[1].image, "");
    EXPECT_TRUE(m->videos.empty());
    EXPECT_EQ(m->version, 3);
    EXPECT_EQ(JsonUtility::FromJson<Manifest>("{}")->stamp, "default") << "missing members keep defaults";

    auto back = JsonUtility::FromJson<Manifest>(JsonUtility::ToJson(*m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->buttons[0].image, "i.png");

    struct Case {
        const char* text;
        const char* errorPart;
    };
    // The cases are broken text, a root that is not an object, and members of the wrong type. For
    // the last kind the error names the member, even one inside a list, as with "image".
    for (Case c : {Case{"{\"stamp\":", "invalid"}, Case{"[1]", "not an object"}, Case{"<html>", "invalid"},
                   Case{"{\"stamp\":5}", "stamp"}, Case{"{\"buttons\":[{\"image\":[]}]}", "image"},
                   Case{"{\"videos\":\"v\"}", "videos"}}) {
        Manifest keep;
        keep.stamp = "kept";
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.text, keep, &error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(keep.stamp, "kept") << "a failed read leaves the record alone";
    }
}
