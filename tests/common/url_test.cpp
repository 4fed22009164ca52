#include "common/url.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kestrova {
namespace {

struct ParseCase {
    std::string_view text;
    unsigned flags;
    TUrlComponents expected;
};

class ParseUrlTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseUrlTest, SplitsIntoComponents) {
    const ParseCase& c = GetParam();
    TUrlComponents url;
    url.HostName = "left over";
    ASSERT_TRUE(ParseUrl(c.text, c.flags, url));
    EXPECT_EQ(url.Scheme, c.expected.Scheme);
    EXPECT_EQ(url.HostName, c.expected.HostName);
    EXPECT_EQ(url.Port, c.expected.Port);
    EXPECT_EQ(url.UserName, c.expected.UserName);
    EXPECT_EQ(url.Password, c.expected.Password);
    EXPECT_EQ(url.UrlPath, c.expected.UrlPath);
    EXPECT_EQ(url.ExtraInfo, c.expected.ExtraInfo);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseUrlTest,
    testing::Values(
        // All seven fields; "/" stays with the path and "?" with the extra part.
        ParseCase{"nntp://me:secret@news.example.org:119/path/x?query#frag",
                  0,
                  {"nntp", "news.example.org", 119, "me", "secret", "/path/x", "?query#frag"}},
        ParseCase{"me:secret@news.example.org:119/path?q",
                  kUrlNoScheme,
                  {"", "news.example.org", 119, "me", "secret", "/path", "?q"}},
        // Without "://" and without the no-scheme flag everything is the path.
        ParseCase{"me:secret@news.example.org:119/path?q",
                  0,
                  {"", "", 0, "", "", "me:secret@news.example.org:119/path", "?q"}},
        ParseCase{"news.example.org", kUrlNoScheme, {"", "news.example.org", 0, "", "", "", ""}},
        ParseCase{"#only", kUrlNoScheme, {"", "", 0, "", "", "", "#only"}},
        // "#" before "?" starts the extra part.
        ParseCase{"h/p#a?b", kUrlNoScheme, {"", "h", 0, "", "", "/p", "#a?b"}},
        // A user name holding "@" is split at the last one.
        ParseCase{"a@b.c:pw@host", kUrlNoScheme, {"", "host", 0, "a@b.c", "pw", "", ""}},
        ParseCase{":pw@host", kUrlNoScheme, {"", "host", 0, "", "pw", "", ""}},
        // A port that is not a number, or out of range, reads 0 and still cuts the host.
        ParseCase{"host:abc/x", kUrlNoScheme, {"", "host", 0, "", "", "/x", ""}},
        ParseCase{"host:70000", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        ParseCase{"host:-1", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        ParseCase{"host:65535", kUrlNoScheme, {"", "host", 65535, "", "", "", ""}},
        ParseCase{"host:1:2", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        // The password keeps everything after the first ":".
        ParseCase{"socks5://u:p:q@proxy:1080", 0, {"socks5", "proxy", 1080, "u", "p:q", "", ""}},
        // IPv6 addresses: in brackets with or without a port, or bare (then without a port).
        ParseCase{"news://[::1]:1119/", 0, {"news", "::1", 1119, "", "", "/", ""}},
        // A NUL after an address is not cut off as the end of it: no bare address here.
        ParseCase{std::string_view("::\0]", 4), kUrlNoScheme, {"", "", 0, "", "", "", ""}},
        ParseCase{"u@[2001:db8::7]/g", kUrlNoScheme, {"", "2001:db8::7", 0, "u", "", "/g", ""}},
        ParseCase{"[::1]:x", kUrlNoScheme, {"", "::1", 0, "", "", "", ""}},
        ParseCase{"2001:db8::7", kUrlNoScheme, {"", "2001:db8::7", 0, "", "", "", ""}},
        ParseCase{
            "nntps://news.example.org", 0, {"nntps", "news.example.org", 0, "", "", "", ""}}));

TEST(ParseUrl, EmptyTextLeavesComponentsUntouched) {
    TUrlComponents url;
    url.HostName = "kept";
    url.Port = 5;
    EXPECT_FALSE(ParseUrl("", kUrlNoScheme, url));
    EXPECT_EQ(url.HostName, "kept");
    EXPECT_EQ(url.Port, 5);
}

struct BuildCase {
    unsigned flags;
    const char* expected;
};

class BuildUrlTest : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildUrlTest, IncludesWhatTheFlagsAskFor) {
    const TUrlComponents url{"nntp", "news.example.org", 119, "me", "secret", "/path", "?q"};
    std::string text;
    ASSERT_TRUE(BuildUrl(url, GetParam().flags, text));
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BuildUrlTest,
    testing::Values(BuildCase{0, "nntp://news.example.org:119/path"},
                    BuildCase{kUrlExtraInfo, "nntp://news.example.org:119/path?q"},
                    BuildCase{kUrlUserName, "nntp://me@news.example.org:119/path"},
                    BuildCase{kUrlUserName | kUrlPassword,
                              "nntp://me:secret@news.example.org:119/path"},
                    BuildCase{kUrlPassword, "nntp://:secret@news.example.org:119/path"},
                    BuildCase{kUrlNoScheme, "news.example.org:119/path"},
                    BuildCase{kUrlNoPort, "nntp://news.example.org/path"},
                    BuildCase{31, "me:secret@news.example.org/path?q"}));

TEST(BuildUrl, LeavesOutEmptyPartsAndAddsTheLeadingSlash) {
    std::string text;
    ASSERT_TRUE(BuildUrl({"", "h", 0, "", "", "p", ""}, 31, text));
    EXPECT_EQ(text, "h/p");
    ASSERT_TRUE(BuildUrl({"", "h", 0, "", "", "", ""}, kUrlUserName | kUrlPassword, text));
    EXPECT_EQ(text, "h");
}

TEST(BuildUrl, EmptyHostFails) {
    std::string text = "old";
    EXPECT_FALSE(BuildUrl({"nntp", "", 119, "me", "", "/x", ""}, 0, text));
    EXPECT_EQ(text, "");
}

TEST(Url, RoundTripKeepsEverythingButThePassword) {
    const TUrlComponents cases[] = {
        {"nntp", "news.example.org", 119, "me", "secret", "/path", "?q"},
        {"", "10.0.0.1", 0, "", "", "", ""},
        {"", "host", 1080, "user@domain", "", "/", "#x"},
        {"http", "h", 65535, "", "pw", "/a/b", ""},
        {"nntps", "::1", 563, "me", "", "/", ""},
    };
    for (const TUrlComponents& original : cases) {
        std::string text;
        ASSERT_TRUE(BuildUrl(original, kUrlExtraInfo | kUrlUserName, text));
        TUrlComponents parsed;
        ASSERT_TRUE(ParseUrl(text, kUrlNoScheme, parsed)) << text;
        EXPECT_EQ(parsed.Scheme, original.Scheme) << text;
        EXPECT_EQ(parsed.HostName, original.HostName) << text;
        EXPECT_EQ(parsed.Port, original.Port) << text;
        EXPECT_EQ(parsed.UserName, original.UserName) << text;
        EXPECT_EQ(parsed.Password, "") << text;
        EXPECT_EQ(parsed.UrlPath, original.UrlPath) << text;
        EXPECT_EQ(parsed.ExtraInfo, original.ExtraInfo) << text;
    }
}

TEST(Url, RoundTripWithPassword) {
    const TUrlComponents original{"socks5", "proxy", 1080, "u", "p@ss:w", "", ""};
    std::string text;
    ASSERT_TRUE(BuildUrl(original, kUrlUserName | kUrlPassword, text));
    TUrlComponents parsed;
    ASSERT_TRUE(ParseUrl(text, 0, parsed));
    EXPECT_EQ(parsed.UserName, "u");
    EXPECT_EQ(parsed.Password, "p@ss:w");
    EXPECT_EQ(parsed.HostName, "proxy");
}

TEST(Url, SecureSchemesAreNntpsAndSnewsInAnyCase) {
    for (const char* scheme : {"nntps", "NNTPS", "snews"}) EXPECT_TRUE(IsSecureNewsScheme(scheme));
    for (const char* scheme : {"news", "nntp", "nntps2", "", "https"}) {
        EXPECT_FALSE(IsSecureNewsScheme(scheme)) << scheme;
    }
}

}  // namespace
}  // namespace kestrova
