#include "common/url.h"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

#include "common/news_url.h"

namespace kestrova {
namespace {

TEST(ParseUrl, SplitsIntoComponents) {
    const struct {
        std::string_view text;
        unsigned flags;
        TUrlComponents expected;
    } cases[] = {
        // All seven fields; "/" stays with the path and "?" with the extra part.
        {"nntp://me:secret@news.example.org:119/path/x?query#frag",
         0,
         {"nntp", "news.example.org", 119, "me", "secret", "/path/x", "?query#frag"}},
        {"me:secret@news.example.org:119/path?q",
         kUrlNoScheme,
         {"", "news.example.org", 119, "me", "secret", "/path", "?q"}},
        // Without "://" and without the no-scheme flag everything is the path.
        {"me:secret@news.example.org:119/path?q",
         0,
         {"", "", 0, "", "", "me:secret@news.example.org:119/path", "?q"}},
        {"news.example.org", kUrlNoScheme, {"", "news.example.org", 0, "", "", "", ""}},
        {"#only", kUrlNoScheme, {"", "", 0, "", "", "", "#only"}},
        // "#" before "?" starts the extra part.
        {"h/p#a?b", kUrlNoScheme, {"", "h", 0, "", "", "/p", "#a?b"}},
        // A user name holding "@" is split at the last one.
        {"a@b.c:pw@host", kUrlNoScheme, {"", "host", 0, "a@b.c", "pw", "", ""}},
        {":pw@host", kUrlNoScheme, {"", "host", 0, "", "pw", "", ""}},
        // A port that is not a number, or out of range, reads 0 and still cuts the host.
        {"host:abc/x", kUrlNoScheme, {"", "host", 0, "", "", "/x", ""}},
        {"host:70000", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        {"host:-1", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        {"host:65535", kUrlNoScheme, {"", "host", 65535, "", "", "", ""}},
        {"host:1:2", kUrlNoScheme, {"", "host", 0, "", "", "", ""}},
        // The password keeps everything after the first ":".
        {"socks5://u:p:q@proxy:1080", 0, {"socks5", "proxy", 1080, "u", "p:q", "", ""}},
        // IPv6 addresses: in brackets with or without a port, or bare (then without a port).
        {"news://[::1]:1119/", 0, {"news", "::1", 1119, "", "", "/", ""}},
        // A NUL after an address is not cut off as the end of it: no bare address here.
        {std::string_view("::\0]", 4), kUrlNoScheme, {"", "", 0, "", "", "", ""}},
        {"u@[2001:db8::7]/g", kUrlNoScheme, {"", "2001:db8::7", 0, "u", "", "/g", ""}},
        {"[::1]:x", kUrlNoScheme, {"", "::1", 0, "", "", "", ""}},
        {"2001:db8::7", kUrlNoScheme, {"", "2001:db8::7", 0, "", "", "", ""}},
        {"nntps://news.example.org", 0, {"nntps", "news.example.org", 0, "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TUrlComponents url;
        url.HostName = "left over";
        ASSERT_TRUE(ParseUrl(c.text, c.flags, url));
        const TUrlComponents& e = c.expected;
        EXPECT_EQ(
            std::tie(url.Scheme, url.HostName, url.Port, url.UserName, url.Password, url.UrlPath,
                     url.ExtraInfo),
            std::tie(e.Scheme, e.HostName, e.Port, e.UserName, e.Password, e.UrlPath, e.ExtraInfo));
    }
}

// A written port that is not a decimal number from 1 to 65535 is named; a sound one, or none, is
// not.
TEST(InvalidUrlPort, NamesAPortThatIsNotOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"news://127.0.0.1:0/", "0"},
        {"news://127.0.0.1:65536", "65536"},
        {"news://127.0.0.1:65655", "65655"},
        {"news://127.0.0.1:-1/group", "-1"},
        {"news://u:pw@127.0.0.1:abc", "abc"},
        {"news://[::1]:99999999999999999999/", "99999999999999999999"},
        {"host:1:2", "1:2"},
        {"host: 119", " 119"},
        {"news://127.0.0.1:1/", ""},
        {"news://127.0.0.1:65535", ""},
        {"news://127.0.0.1/", ""},
        {"news://127.0.0.1:/", ""},
        {"news://[::1]/", ""},
        {"2001:db8::7", ""},
        {"", ""},
    };
    for (const auto& [text, port] : cases)
        EXPECT_EQ(InvalidUrlPort(text, kUrlNoScheme), port) << text;
}

TEST(ParseUrl, EmptyTextLeavesComponentsUntouched) {
    TUrlComponents url{"", "kept", 5, "", "", "", ""};
    EXPECT_FALSE(ParseUrl("", kUrlNoScheme, url));
    EXPECT_EQ(std::tie(url.HostName, url.Port), std::make_tuple("kept", 5));
}

// Empty parts are left out and the path gets its slash; without a host nothing is built.
TEST(BuildUrl, IncludesWhatTheFlagsAskForLeavesOutEmptyPartsAndNeedsAHost) {
    const TUrlComponents full{"nntp", "news.example.org", 119, "me", "secret", "/path", "?q"};
    const std::tuple<TUrlComponents, unsigned, const char*> cases[] = {
        {full, 0, "nntp://news.example.org:119/path"},
        {full, kUrlExtraInfo, "nntp://news.example.org:119/path?q"},
        {full, kUrlUserName, "nntp://me@news.example.org:119/path"},
        {full, kUrlUserName | kUrlPassword, "nntp://me:secret@news.example.org:119/path"},
        {full, kUrlPassword, "nntp://:secret@news.example.org:119/path"},
        {full, kUrlNoScheme, "news.example.org:119/path"},
        {full, kUrlNoPort, "nntp://news.example.org/path"},
        {full, 31, "me:secret@news.example.org/path?q"},
        {{"", "h", 0, "", "", "p", ""}, 31, "h/p"},
        {{"", "h", 0, "", "", "", ""}, kUrlUserName | kUrlPassword, "h"},
        {{"nntp", "", 119, "me", "", "/x", ""}, 0, ""},
    };
    for (const auto& [url, flags, expected] : cases) {
        std::string text = "old";
        EXPECT_EQ(BuildUrl(url, flags, text), *expected != 0) << url.HostName << " " << flags;
        EXPECT_EQ(text, expected);
    }
}

TEST(Url, SecureSchemesAreNntpsAndSnewsInAnyCase) {
    for (const char* scheme : {"nntps", "NNTPS", "snews"}) EXPECT_TRUE(IsSecureNewsScheme(scheme));
    for (const char* scheme : {"news", "nntp", "nntps2", "", "https"}) {
        EXPECT_FALSE(IsSecureNewsScheme(scheme)) << scheme;
    }
}

TEST(NewsUrlTest, PathNamesAGroupOrAnArticle) {
    const std::pair<const char*, const char*> cases[] = {
        {"/comp.lang.c", "group comp.lang.c"},
        {"comp.lang.c", "group comp.lang.c"},
        {"/id.1@example.org", "article <id.1@example.org>"},
        {"/<id.1@example.org>", "article <id.1@example.org>"},
        {"", "none "},
        {"/", "none "},
        {"/a b", "none "},
        {"/a/b", "none "},
        {"/<>@x", "none "},
        {"/a\r\nQUIT", "none "},
    };
    for (const auto& [path, expected] : cases) {
        const TNewsTarget target = NewsUrlTarget(path);
        const char* kind = target.What == TNewsTarget::Kind::Group     ? "group "
                           : target.What == TNewsTarget::Kind::Article ? "article "
                                                                       : "none ";
        EXPECT_EQ(kind + target.Name, expected) << path;
    }
}

TEST(NewsUrlTest, ServerIsCutOffBeforeTheIdentifiersAt) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"//news.example.org:1120/id@host", "news://news.example.org:1120", "/id@host"},
        {"//user:pw@news.example.org/group", "news://user:pw@news.example.org", "/group"},
        {"//news.example.org", "news://news.example.org", ""},
        {"<id@host>", "", "<id@host>"},
        {"news://news.example.org/group", "news://news.example.org", "/group"},
        {"NNTPS://news.example.org:563/group", "NNTPS://news.example.org:563", "/group"},
        {"snews://news.example.org", "snews://news.example.org", ""},
        {"news:<id@host>", "", "<id@host>"},
    };
    for (const auto& [text, server, path] : cases) {
        std::string gotServer, gotPath;
        SplitNewsUrl(text, gotServer, gotPath);
        EXPECT_EQ(gotServer + " " + gotPath, std::string(server) + " " + path) << text;
    }
}

}  // namespace
}  // namespace kestrova
