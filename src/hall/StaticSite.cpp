#include "hall/StaticSite.h"

#include <array>
#include <ctime>
#include <string_view>

#include "hall/HttpNegotiation.h"

namespace orvanta::hall {

namespace {

struct FileType {
    std::string_view Extension, Type;
    bool Compressible;  // the build writes FILE.br and FILE.gz beside it
};

constexpr std::array<FileType, 15> Types = {{
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript", true},
    {".css", "text/css", true},
    {".json", "application/json", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".webmanifest", "application/manifest+json", true},
    {".svg", "image/svg+xml", true},
    {".ogg", "audio/ogg", false},
    {".opus", "audio/ogg", false},
    {".png", "image/png", false},
    {".ico", "image/x-icon", false},
    {".txt", "text/plain; charset=utf-8", false},
    {".gzip", "application/gzip", false},  // the page's packed files, which it unpacks itself
    {"", "application/octet-stream", false},
}};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

const FileType& TypeOf(std::string_view name) {
    for (const auto& type : Types)
        if (!type.Extension.empty() && EndsWith(name, type.Extension)) return type;
    return Types.back();
}

HttpResponse Plain(int status, std::string text) {
    HttpResponse response;
    response.Status = status;
    response.Set("Content-Type", "text/plain; charset=utf-8");
    response.Body = std::move(text) + "\n";
    return response;
}

// The part of the path below the root, or nothing for a path that names no file of the site.
std::optional<std::string> RelativeName(std::string_view path) {
    if (path == "/") return "index.html";
    path.remove_prefix(1);
    for (std::string_view rest = path; !rest.empty();) {
        const auto slash = rest.find('/');
        const auto part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (slash != std::string_view::npos && rest.empty()) return std::nullopt;  // a folder
    }
    // The build's compressed copies are other forms of their file, never files of their own.
    if (path.empty() || EndsWith(path, ".br") || EndsWith(path, ".gz")) return std::nullopt;
    return std::string(path);
}

struct Variant {
    std::shared_ptr<const SiteFile> File;
    std::string_view Encoding;  // empty: the file itself
};

// The build's copy the client takes best (brotli on a tie), or the file itself. A copy older
// than its file is left from an earlier build and not the file any more.
Variant Negotiate(const SiteFileCache& files, const std::string& name, const std::shared_ptr<const SiteFile>& file,
                  std::string_view acceptEncoding) {
    Variant best{file, {}};
    double bestQuality = 0;
    for (const auto& [suffix, coding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
        const double quality = CodingQuality(acceptEncoding, coding);
        if (quality <= bestQuality) continue;
        auto copy = files.Get(name + suffix);
        if (!copy || copy->ModifiedNs < file->ModifiedNs || copy->Bytes->size() >= file->Bytes->size()) continue;
        best = {std::move(copy), coding};
        bestQuality = quality;
    }
    return best;
}

// Whether the client's copy, by its validators, is the one it would be sent. An If-None-Match
// decides alone; a date in the future is no validator.
bool ClientHasIt(const HttpRequest& request, const SiteFile& sent) {
    if (const auto tags = request.Header("If-None-Match")) return AnyTagMatches(*tags, sent.ETag);
    const auto since = request.Header("If-Modified-Since");
    const auto date = since ? ParseHttpDate(*since) : std::nullopt;
    return date && *date <= std::time(nullptr) && *date >= sent.Modified;
}

// If-Range: the range only while the client's partial copy is of this very file.
bool RangeStillApplies(const HttpRequest& request, const SiteFile& file) {
    const auto condition = request.Header("If-Range");
    if (!condition) return true;
    if (condition->substr(0, 1) == "\"") return *condition == file.ETag;
    const auto date = ParseHttpDate(*condition);
    return date && *date == file.Modified;
}

}  // namespace

StaticSite::StaticSite(const std::string& root) : files_(root) {}

HttpResponse StaticSite::Serve(const HttpRequest& request) const {
    if (request.Method != "GET" && request.Method != "HEAD") {
        auto refused = Plain(405, "Only GET and HEAD");
        refused.Set("Allow", "GET, HEAD");
        return refused;
    }
    const std::string_view path = request.Path;
    if (path.empty() || path[0] != '/') return Plain(400, "Bad path");
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return Plain(400, "Bad path");
    const auto name = RelativeName(path);
    const auto file = name ? files_.Get(*name) : nullptr;
    if (!file) return Plain(404, "Not found");

    const FileType& type = TypeOf(*name);
    const auto rangeField = request.Header("Range");
    // A range counts bytes of the file itself, so a ranged request is answered from it alone.
    const Variant sent = type.Compressible && !rangeField
                             ? Negotiate(files_, *name, file, request.Header("Accept-Encoding").value_or(""))
                             : Variant{file, {}};

    HttpResponse response;
    // Nothing of the site has its content's hash in its name, and the page, its code and its
    // wasm must always come from one build: every answer is checked with the server before it
    // is used (no-cache), which its validators make a 304 when nothing has changed.
    response.Set("Cache-Control", "no-cache");
    response.Set("ETag", sent.File->ETag);
    response.Set("Last-Modified", HttpDate(sent.File->Modified));
    if (type.Compressible) response.Set("Vary", "Accept-Encoding");
    if (ClientHasIt(request, *sent.File)) {
        response.Status = 304;
        return response;
    }
    response.Set("Content-Type", std::string(type.Type));
    response.Set("Accept-Ranges", "bytes");
    if (!sent.Encoding.empty()) response.Set("Content-Encoding", std::string(sent.Encoding));
    response.File = sent.File->Bytes;
    response.Length = response.File->size();

    if (!rangeField || !RangeStillApplies(request, *file)) return response;
    const auto size = file->Bytes->size();
    const auto range = ParseByteRange(*rangeField, size);
    if (range.What == ByteRange::Kind::Unsatisfiable) {
        response.Status = 416;
        response.Set("Content-Range", "bytes */" + std::to_string(size));
        response.File.reset();
        response.Length = 0;
    } else if (range.What == ByteRange::Kind::Single) {
        response.Status = 206;
        response.Set("Content-Range", "bytes " + std::to_string(range.First) + "-" + std::to_string(range.Last) + "/" +
                                          std::to_string(size));
        response.Offset = static_cast<std::size_t>(range.First);
        response.Length = static_cast<std::size_t>(range.Last - range.First + 1);
    }
    return response;
}

}  // namespace orvanta::hall
