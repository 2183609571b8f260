// The site's files as the hall answers them, in process against a small folder of the test's
// own: types, compressed copies, validators, ranges, paths that must not be served, and files
// that change while they are being served.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "hall/HttpNegotiation.h"
#include "hall/StaticSite.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;
using hall::HttpRequest;
using hall::HttpResponse;
using hall::StaticSite;

// Tue, 14 Nov 2023 22:13:20 GMT, the date the tests below spell out as Last-Modified and in their
// conditional headers. Changing this number means changing those strings as well.
constexpr std::time_t FileTime = 1'700'000'000;

// Gives every file a chosen modification time, so that tests can make one file older or newer than
// another without sleeping. A failed ASSERT here returns only from this function; the test that
// called it goes on, marked as failed.
void Write(const fs::path& path, const std::string& bytes, std::time_t modified = FileTime) {
    fs::create_directories(path.parent_path());
    {
        // The stream lives in a block of its own so that it is flushed and closed before the time
        // is set. A flush after utimensat would put the current time back on the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// root/ is the site; outside/ beside it holds what must never be served.
class StaticSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a literal: mkdtemp replaces the X's in place with the name it
        // made.
        char name[] = "/tmp/orvanta-site-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        top_ = name;
        root_ = top_ / "root";
        // A real file, so the links to it resolve. A 404 for them then means that the target lies
        // outside the root, not that the link dangles.
        Write(top_ / "outside" / "secret.js", "secret");
        Write(root_ / "index.html", Page);
        // The copies are one second newer than the page, so they count as current. Their bytes are
        // plain markers and not compressed data, which lets a test read from the body which file
        // was sent.
        Write(root_ / "index.html.br", "BR:page", FileTime + 1);
        Write(root_ / "index.html.gz", "GZ:page", FileTime + 1);
        Write(root_ / "sub" / "page.js", "let x = 1;");
        fs::create_symlink(top_ / "outside" / "secret.js", root_ / "out.js");
        fs::create_symlink(top_ / "outside", root_ / "out");
        // The one link whose target stays inside the root; it is expected to be served, while the
        // two above are not.
        fs::create_symlink("sub/page.js", root_ / "in.js");
        site_ = std::make_unique<StaticSite>(root_.string());
    }
    void TearDown() override { fs::remove_all(top_); }

    // Hands the request straight to the site, with no socket and no parsing between. The path
    // arrives byte for byte as the test wrote it, which is how control bytes and paths without a
    // leading slash can be tried.
    HttpResponse Get(const std::string& path, hall::HttpFields headers = {}, const std::string& method = "GET") const {
        HttpRequest request;
        request.Method = method;
        request.Path = path;
        request.Headers = std::move(headers);
        return site_->Serve(request);
    }
    // An absent field and an empty one both come back as "", so expecting "" says only that the
    // field has no value.
    static std::string Header(const HttpResponse& r, const std::string& name) {
        return hall::FieldOf(r.Headers, name).value_or("");
    }
    // An answer carries either its own Body or a shared File of which it sends the Length bytes
    // from Offset. The check on the bounds matters because substr would quietly shorten a window
    // that runs past the end.
    static std::string BodyOf(const HttpResponse& r) {
        if (!r.File) return r.Body;
        EXPECT_LE(r.Offset + r.Length, r.File->size());
        return r.File->substr(r.Offset, r.Length);
    }

    // 55 bytes long. The range cases take their numbers from its size, so the text may change as
    // long as it stays longer than the fixed offsets they use.
    static inline const std::string Page = "<!doctype html><title>Orvanta</title><p>0123456789</p>\n";
    fs::path top_, root_;
    std::unique_ptr<StaticSite> site_;
};

TEST_F(StaticSiteTest, EachKindOfFileHasItsTypeAndCompressibleOnesVaryByEncoding) {
    struct Case {
        std::string Name, Type;
        bool Compressible;
    };
    // a.data and a.bin have the same type but differ in the last column, so whether an answer
    // varies cannot be worked out from its Content-Type alone.
    const Case cases[] = {
        {"a.html", "text/html; charset=utf-8", true},
        {"a.js", "text/javascript", true},
        {"a.css", "text/css", true},
        {"a.json", "application/json", true},
        {"a.wasm", "application/wasm", true},
        {"a.data", "application/octet-stream", true},
        {"a.webmanifest", "application/manifest+json", true},
        {"a.svg", "image/svg+xml", true},
        {"a.ogg", "audio/ogg", false},
        {"a.png", "image/png", false},
        {"a.ico", "image/x-icon", false},
        {"a.txt", "text/plain; charset=utf-8", false},
        {"a.bin", "application/octet-stream", false},
        {"noextension", "application/octet-stream", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(root_ / c.Name, "bytes of " + c.Name);
        // Both encodings are offered, so a missing Content-Encoding below comes from there being
        // no copy and not from the client's refusal. Vary is still expected on the compressible
        // kinds.
        const auto r = Get("/" + c.Name, {{"Accept-Encoding", "gzip, br"}});
        EXPECT_EQ(r.Status, 200);
        EXPECT_EQ(Header(r, "Content-Type"), c.Type);
        EXPECT_EQ(BodyOf(r), "bytes of " + c.Name);
        EXPECT_EQ(Header(r, "Content-Encoding"), "");  // no copies of these
        EXPECT_EQ(Header(r, "Vary"), c.Compressible ? "Accept-Encoding" : "");
        EXPECT_EQ(Header(r, "Cache-Control"), "no-cache");
        EXPECT_EQ(Header(r, "Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
    }
    const auto index = Get("/");
    EXPECT_EQ(index.Status, 200);
    EXPECT_EQ(BodyOf(index), Page);
    EXPECT_EQ(Header(index, "Cache-Control"), "no-cache");
}

TEST_F(StaticSiteTest, TheCopyTheClientTakesBestIsSentWithAnETagOfItsOwn) {
    struct Case {
        std::string AcceptEncoding, Encoding;
    };
    // The higher q wins, and br wins a tie. A star stands only for encodings not named: "gzip;q=0,
    // *" leaves br, while "br;q=0, gzip;q=0.000, *" leaves neither. An entry whose q cannot be
    // read is dropped, names are matched without regard to case, and x-gzip means gzip.
    const Case cases[] = {
        {"", ""},
        {"gzip, deflate, br, zstd", "br"},
        {"gzip", "gzip"},
        {"x-gzip", "gzip"},
        {"BR", "br"},
        {"br;q=0, gzip", "gzip"},
        {"gzip;q=0.5, br;q=0.4", "gzip"},
        {"gzip;q=0.5, br;q=0.5", "br"},
        {"br;q=bogus, gzip", "gzip"},
        {"*", "br"},
        {"gzip;q=0, *", "br"},
        {"*;q=0", ""},
        {"br;q=0, gzip;q=0.000, *", ""},
        {"identity", ""},
        {"deflate", ""},
    };
    const std::map<std::string, std::string> bodies = {{"", Page}, {"br", "BR:page"}, {"gzip", "GZ:page"}};
    std::map<std::string, std::set<std::string>> etags;
    for (const auto& c : cases) {
        SCOPED_TRACE("Accept-Encoding: " + c.AcceptEncoding);
        const auto r = Get("/index.html", {{"Accept-Encoding", c.AcceptEncoding}});
        EXPECT_EQ(r.Status, 200);
        EXPECT_EQ(Header(r, "Content-Encoding"), c.Encoding);
        EXPECT_EQ(BodyOf(r), bodies.at(c.Encoding));
        EXPECT_EQ(Header(r, "Content-Type"), "text/html; charset=utf-8");
        EXPECT_EQ(Header(r, "Vary"), "Accept-Encoding");
        const auto etag = Header(r, "ETag");
        // The first character must be the quote itself, so a weak tag, which starts with W/, fails
        // here, and so does an empty pair of quotes.
        EXPECT_TRUE(etag.size() > 2 && etag.front() == '"' && etag.back() == '"') << etag;
        etags[c.Encoding].insert(etag);
    }
    // One tag for each form, and no two forms share one.
    ASSERT_EQ(etags.size(), 3u);
    std::set<std::string> all;
    for (const auto& [encoding, tags] : etags) {
        EXPECT_EQ(tags.size(), 1u) << encoding;
        all.insert(tags.begin(), tags.end());
    }
    // The three sets hold one tag each, so their union has three members only if no tag is in two
    // of them. With a shared tag, a cache holding one form could be told 304 for another.
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(StaticSiteTest, CopiesOlderThanTheirFileAreNotSentAndCopiesAreNoFilesOfTheirOwn) {
    // The page is now at FileTime + 10 and its copies still at FileTime + 1, so both are stale and
    // the plain page must go out even to a client that takes br.
    Write(root_ / "index.html", Page + "changed", FileTime + 10);
    const auto r = Get("/index.html", {{"Accept-Encoding", "br, gzip"}});
    EXPECT_EQ(Header(r, "Content-Encoding"), "");
    EXPECT_EQ(BodyOf(r), Page + "changed");
    // Vary stays although the plain file was sent, since the answer for this address can differ by
    // encoding once fresh copies are there.
    EXPECT_EQ(Header(r, "Vary"), "Accept-Encoding");
    for (const char* copy : {"/index.html.br", "/index.html.gz"}) EXPECT_EQ(Get(copy).Status, 404) << copy;
}

TEST_F(StaticSiteTest, ValidatorsOfTheFormThatWouldBeSentGiveA304) {
    // The tags are asked of the site and not written out, so the test does not depend on how they
    // are made.
    const auto etagOf = [&](const std::string& accept) {
        return Header(Get("/index.html", {{"Accept-Encoding", accept}}), "ETag");
    };
    const std::string br = etagOf("br"), plain = etagOf("");
    const std::string lastModified = "Tue, 14 Nov 2023 22:13:20 GMT";
    struct Case {
        std::string What;
        hall::HttpFields Headers;
        int Status;
    };
    // A tag counts only for the form this request would get, and W/ before it makes no difference.
    // The comma inside W/"x,y" must not split the list. When If-None-Match is there, the date is
    // not consulted: an old tag with a good date is a 200. A date that cannot be read or lies in
    // the future is ignored.
    const Case cases[] = {
        {"its tag", {{"Accept-Encoding", "br"}, {"If-None-Match", br}}, 304},
        {"its tag, weak", {{"Accept-Encoding", "br"}, {"If-None-Match", "W/" + br}}, 304},
        {"in a list", {{"Accept-Encoding", "br"}, {"If-None-Match", "\"old\", W/\"x,y\"," + br}}, 304},
        {"any", {{"Accept-Encoding", "br"}, {"If-None-Match", "*"}}, 304},
        {"another form's tag", {{"Accept-Encoding", "br"}, {"If-None-Match", plain}}, 200},
        {"the plain file's tag", {{"If-None-Match", plain}}, 304},
        {"an old tag", {{"If-None-Match", "\"old\""}}, 200},
        {"an old tag and a good date", {{"If-None-Match", "\"old\""}, {"If-Modified-Since", lastModified}}, 200},
        {"the date", {{"If-Modified-Since", lastModified}}, 304},
        {"a later date", {{"If-Modified-Since", "Wed, 15 Nov 2023 00:00:00 GMT"}}, 304},
        {"a second older", {{"If-Modified-Since", "Tue, 14 Nov 2023 22:13:19 GMT"}}, 200},
        {"a date in the future", {{"If-Modified-Since", "Fri, 01 Jan 2100 00:00:00 GMT"}}, 200},
        {"no date", {{"If-Modified-Since", "yesterday"}}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = Get("/index.html", c.Headers);
        EXPECT_EQ(r.Status, c.Status);
        if (c.Status == 304) {
            // A 304 has no body but still carries the tag, Vary and Cache-Control.
            EXPECT_EQ(r.Size(), 0u);
            EXPECT_FALSE(Header(r, "ETag").empty());
            EXPECT_EQ(Header(r, "Vary"), "Accept-Encoding");
            EXPECT_EQ(Header(r, "Cache-Control"), "no-cache");
        } else {
            EXPECT_FALSE(BodyOf(r).empty());
        }
    }
}

TEST_F(StaticSiteTest, OneByteRangeIsCutFromTheFileItself) {
    const std::string size = std::to_string(Page.size());
    const std::string plainTag = Header(Get("/index.html"), "ETag");
    struct Case {
        std::string Range;
        int Status;
        std::string ContentRange, Body;
    };
    const auto tail = [&](std::size_t from) { return Page.substr(from); };
    // With the page's 55 bytes, "bytes=-3" becomes 52-54/55, and an end or a suffix past the file
    // is cut to it. Several ranges, a reversed range, a malformed one or another unit are ignored
    // and give the whole page with 200. A range that is well formed but holds no byte, such as one
    // starting at 55, gives 416 with the size. The 23-digit start does not fit in 64 bits and must
    // count as past the end, not wrap round.
    const Case cases[] = {
        {"bytes=0-4", 206, "bytes 0-4/" + size, Page.substr(0, 5)},
        {"bytes=5-", 206, "bytes 5-" + std::to_string(Page.size() - 1) + "/" + size, tail(5)},
        {"bytes=-3", 206,
         "bytes " + std::to_string(Page.size() - 3) + "-" + std::to_string(Page.size() - 1) + "/" + size,
         tail(Page.size() - 3)},
        {"bytes=-100000", 206, "bytes 0-" + std::to_string(Page.size() - 1) + "/" + size, Page},
        {"bytes=3-100000", 206, "bytes 3-" + std::to_string(Page.size() - 1) + "/" + size, tail(3)},
        {"bytes = 2-2", 206, "bytes 2-2/" + size, Page.substr(2, 1)},
        {"bytes=0-1,4-5", 200, "", Page},
        {"bytes=0-1,-2", 200, "", Page},
        {"bytes=5-2", 200, "", Page},
        {"bytes=x-", 200, "", Page},
        {"items=0-1", 200, "", Page},
        {"bytes=" + size + "-", 416, "bytes */" + size, ""},
        {"bytes=-0", 416, "bytes */" + size, ""},
        {"bytes=99999999999999999999999-", 416, "bytes */" + size, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Range: " + c.Range);
        // The client takes br and gzip, yet each answer is the plain file with the plain tag, even
        // where the range is ignored. Offsets into a compressed copy would be offsets into other
        // bytes.
        const auto r = Get("/index.html", {{"Accept-Encoding", "br, gzip"}, {"Range", c.Range}});
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(Header(r, "Content-Range"), c.ContentRange);
        EXPECT_EQ(BodyOf(r), c.Body);
        EXPECT_EQ(Header(r, "Content-Encoding"), "");
        EXPECT_EQ(Header(r, "ETag"), plainTag);
    }
    // A range of an earlier version of the file is not one of this one.
    EXPECT_EQ(Get("/index.html", {{"Range", "bytes=0-4"}, {"If-Range", plainTag}}).Status, 206);
    // When If-Range does not match, the range is dropped and the whole file sent, so a client
    // never joins pieces of two versions.
    EXPECT_EQ(Get("/index.html", {{"Range", "bytes=0-4"}, {"If-Range", "\"old\""}}).Status, 200);
    EXPECT_EQ(Get("/index.html", {{"Range", "bytes=0-4"}, {"If-Range", "Tue, 14 Nov 2023 22:13:20 GMT"}}).Status, 206);
    EXPECT_EQ(Get("/index.html", {{"Range", "bytes=0-4"}, {"If-Range", "Mon, 13 Nov 2023 00:00:00 GMT"}}).Status, 200);
    // An empty file holds no range at all.
    Write(root_ / "empty.txt", "");
    // The first byte asked for, 0, is already past the end of a file of size 0.
    EXPECT_EQ(Get("/empty.txt", {{"Range", "bytes=0-"}}).Status, 416);
}

TEST_F(StaticSiteTest, NothingButFilesInsideTheRootIsServed) {
    struct Case {
        std::string Path;
        int Status;
    };
    // Control bytes and a path without a leading slash are malformed and give 400; the rest that
    // is not served gives 404. "/sub/../index.html" is refused though it would end inside the
    // root. The first path needs its length of 16, as the string would otherwise end at the zero
    // byte.
    const Case cases[] = {
        {std::string("/index.html\0.png", 16), 400},
        {"/index.html\x01", 400},
        {"/a\tb.js", 400},
        {"/a\x7f.js", 400},
        {"/a\nb", 400},
        {"index.html", 400},
        {"", 400},
        {"/../outside/secret.js", 404},
        {"/sub/../index.html", 404},
        {"/./index.html", 404},
        {"//index.html", 404},
        {"/sub", 404},
        {"/sub/", 404},
        {"/missing.js", 404},
        {"/out.js", 404},
        {"/out/secret.js", 404},
        {"/in.js", 200},
        {"/sub/page.js", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("path: " + c.Path);
        EXPECT_EQ(Get(c.Path).Status, c.Status);
    }
}

TEST_F(StaticSiteTest, HeadHasTheHeadOfGetAndOtherMethodsAreRefused) {
    for (const auto& headers : {hall::HttpFields{}, hall::HttpFields{{"Accept-Encoding", "gzip"}},
                                hall::HttpFields{{"Range", "bytes=1-2"}}}) {
        // The answers must agree in all their headers and in Size(), so a HEAD reports the length
        // of the body GET would send, also for a range.
        const auto get = Get("/index.html", headers), head = Get("/index.html", headers, "HEAD");
        EXPECT_EQ(head.Status, get.Status);
        EXPECT_EQ(head.Headers, get.Headers);
        EXPECT_EQ(head.Size(), get.Size());
    }
    // The lower-case "get" is among them because method names are case-sensitive.
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "get"}) {
        const auto r = Get("/index.html", {}, method);
        EXPECT_EQ(r.Status, 405) << method;
        EXPECT_EQ(Header(r, "Allow"), "GET, HEAD") << method;
    }
}

TEST_F(StaticSiteTest, FilesAreSharedAndReadAgainWhenTheyChange) {
    const auto first = Get("/sub/page.js"), again = Get("/sub/page.js");
    ASSERT_TRUE(first.File && again.File);
    EXPECT_EQ(first.File.get(), again.File.get());  // one copy in memory for every answer

    // The same size, a new time; then a new size and the same time.
    Write(root_ / "sub" / "page.js", "let y = 2;", FileTime + 5);
    // Both texts are 10 bytes, so only the new time can show the change here. The next write keeps
    // the time and goes to 12 bytes, so there only the size can.
    const auto changed = Get("/sub/page.js");
    EXPECT_EQ(BodyOf(changed), "let y = 2;");
    EXPECT_NE(Header(changed, "ETag"), Header(first, "ETag"));
    EXPECT_EQ(BodyOf(first), "let x = 1;");  // an answer under way keeps what it had
    Write(root_ / "sub" / "page.js", "let yy = 22;", FileTime + 5);
    EXPECT_EQ(BodyOf(Get("/sub/page.js")), "let yy = 22;");
    fs::remove(root_ / "sub" / "page.js");
    // The file was served from memory a moment ago; its removal must still be noticed.
    EXPECT_EQ(Get("/sub/page.js").Status, 404);
}

TEST_F(StaticSiteTest, ManyThreadsServeAFileThatIsReplacedMeanwhile) {
    // The two versions differ in length, letter and time, so a body mixed from both, or one sent
    // with the other's tag, shows up.
    const std::string versions[] = {std::string(100'000, 'a'), std::string(50'000, 'b')};
    std::map<std::string, std::string> etagOf;  // body's first byte -> its tag
    for (std::size_t v = 0; v < 2; ++v) {
        Write(root_ / "big.wasm", versions[v], FileTime + static_cast<std::time_t>(v));
        etagOf[versions[v].substr(0, 1)] = Header(Get("/big.wasm"), "ETag");
    }
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                const auto r = Get("/big.wasm");
                const auto body = BodyOf(r);
                const bool whole = body == versions[0] || body == versions[1];
                // The order of the tests matters: a body that is neither version stops at !whole,
                // so the lookup only meets the keys "a" and "b" filled in above and adds none.
                if (r.Status != 200 || !whole || Header(r, "ETag") != etagOf[body.substr(0, 1)]) ++wrong;
            }
        });
    std::thread writer([&] {
        // Replaced as a deployment does it: a whole new file renamed over the old one.
        for (std::size_t n = 0; !stop; ++n) {
            Write(root_ / "big.wasm.new", versions[n % 2], FileTime + static_cast<std::time_t>(n % 2));
            // A rename within one file system swaps the name in one step, so a reader opens the
            // old file or the new one. Writing big.wasm in place would show readers a truncated
            // file, or one that does not have its time yet.
            fs::rename(root_ / "big.wasm.new", root_ / "big.wasm");
        }
    });
    // The readers are joined before stop is set, so the writer goes on replacing the file for as
    // long as any of them still runs.
    for (auto& reader : readers) reader.join();
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
}

// Only the fixed-length form is read. The older form with the full weekday name is refused, as are
// a zone other than GMT, day 32, an unknown month, hour 24 and an empty string.
TEST(HttpDates, AreWrittenAndReadAsIMFFixdates) {
    EXPECT_EQ(hall::HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(hall::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), std::optional<std::time_t>(784111777));
    for (const char* bad :
         {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 32 Nov 1994 08:49:37 GMT",
          "Sun, 06 Nox 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:49:37 GMT", ""})
        EXPECT_FALSE(hall::ParseHttpDate(bad)) << bad;
}

}  // namespace
}  // namespace orvanta::test
