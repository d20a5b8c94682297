// The real gravcart-server serving the browser game's folder (--web) beside
// the challenge requests, and the cross-origin headers (--cors-origin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A build's folder, with a file beside it that must never be served.
struct WebFolder {
    WebFolder() {
        WriteFile(web / "index.html", "<!doctype html><title>gravcart</title>" + page);
        WriteFile(web / "gravcart.js", "var Module = {};" + std::string(4000, ';'));
        WriteFile(web / "gravcart.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'w'));
        WriteFile(web / "gravcart.data", std::string(4000, '\xff'));
        WriteFile(web / "icons/cart.png", "\x89PNG");
        WriteFile(web / "notes+plans.txt", "plus stays a plus");
        WriteFile(web / ".settings", "hidden");
        WriteFile(temp.File("secret.txt"), "outside the folder");
        fs::create_symlink(temp.File("secret.txt"), web / "link-out.txt");
    }
    test_support::TempFolder temp{"web-files"};
    const fs::path web = temp.File("web");
    const std::string page = std::string(2000, ' ');
};

class WebFilesTest : public ::testing::Test {
  protected:
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    std::string Raw(const std::string& requestLine, const std::string& headers = "") {
        return SendRaw(
            server.Port(),
            requestLine + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n");
    }

    WebFolder folder;
    ServerProcess server{{.extraArguments = {"--web", folder.web.string()}}};
};

TEST_F(WebFilesTest, ServesEachFileWithItsContentTypeAndTheChallengeRequestsBeside) {
    const struct {
        const char* path;
        const char* type;
        const char* file;
    } rows[] = {
        {"/", "text/html; charset=utf-8", "index.html"},
        {"/index.html", "text/html; charset=utf-8", "index.html"},
        {"/gravcart.js", "text/javascript; charset=utf-8", "gravcart.js"},
        {"/gravcart.wasm", "application/wasm", "gravcart.wasm"},
        {"/gravcart.data", "application/octet-stream", "gravcart.data"},
        {"/icons/cart.png", "image/png", "icons/cart.png"},
        {"/notes+plans.txt", "text/plain; charset=utf-8", "notes+plans.txt"},
        {"/notes%2Bplans.txt", "text/plain; charset=utf-8", "notes+plans.txt"},
    };
    for (const auto& row : rows) {
        HttpResult result = Get(Url(row.path));
        ASSERT_EQ(result.status, 200) << row.path;
        EXPECT_EQ(result.headers["content-type"], row.type) << row.path;
        std::ifstream file(folder.web / row.file, std::ios::binary);
        EXPECT_EQ(result.body, std::string(std::istreambuf_iterator<char>(file), {})) << row.path;
        EXPECT_EQ(result.headers["cache-control"], "no-cache") << row.path;
        EXPECT_FALSE(result.headers["etag"].empty()) << row.path;
    }
    EXPECT_EQ(Get(Url("/ServerStatus.php")).body, "up");
    EXPECT_EQ(Get(Url("/missing.js")).status, 404);
}

TEST_F(WebFilesTest, NeverServesWhatLiesOutsideTheFolderOrIsHidden) {
    // Raw request lines: an HTTP library would tidy the dot segments away.
    for (const char* target :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/icons/../../secret.txt",
          "/icons/..%2f..%2fsecret.txt", "/..%5csecret.txt", "/link-out.txt", "/.settings",
          "/%2esettings", "/icons/", "/icons", "/index.html%00.png", "/%zz", "//etc/passwd"}) {
        const std::string reply = Raw(std::string("GET ") + target);
        EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 404") << target << "\n" << reply;
        EXPECT_EQ(reply.find("outside the folder"), std::string::npos) << target;
    }
}

TEST_F(WebFilesTest, CompressesTheGamesFilesForClientsThatAcceptGzip) {
    for (const char* path : {"/index.html", "/gravcart.js", "/gravcart.wasm", "/gravcart.data"}) {
        HttpResult plain = Get(Url(path));
        for (int time = 0; time < 2; ++time) {  // compressed once, then kept
            HttpResult packed = Get(Url(path), {"Accept-Encoding: gzip, deflate"});
            ASSERT_EQ(packed.status, 200) << path;
            EXPECT_EQ(packed.headers["content-encoding"], "gzip") << path;
            EXPECT_EQ(packed.headers["vary"], "Accept-Encoding") << path;
            EXPECT_LT(packed.body.size(), plain.body.size()) << path;
            EXPECT_EQ(Gunzip(packed.body), plain.body) << path;
            EXPECT_NE(packed.headers["etag"], plain.headers["etag"]) << path;
        }
    }
    HttpResult picture = Get(Url("/icons/cart.png"), {"Accept-Encoding: gzip"});
    EXPECT_EQ(picture.headers.count("content-encoding"), 0u) << "pictures are compressed already";
}

TEST_F(WebFilesTest, AnswersNotModifiedUntilTheFileChanges) {
    const std::string etag = Get(Url("/gravcart.js")).headers["etag"];
    HttpResult again = Get(Url("/gravcart.js"), {"If-None-Match: " + etag});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(Get(Url("/gravcart.js"), {"If-None-Match: \"other\", " + etag}).status, 304);

    WriteFile(folder.web / "gravcart.js", "var Module = {rebuilt: true};");
    fs::last_write_time(folder.web / "gravcart.js",
                        fs::last_write_time(folder.web / "gravcart.js") + std::chrono::seconds(5));
    HttpResult rebuilt = Get(Url("/gravcart.js"), {"If-None-Match: " + etag});
    EXPECT_EQ(rebuilt.status, 200);
    EXPECT_EQ(rebuilt.body, "var Module = {rebuilt: true};");
    HttpResult packed =
        Get(Url("/gravcart.js"), {"Accept-Encoding: gzip", "If-None-Match: " + etag});
    EXPECT_EQ(Gunzip(packed.body), rebuilt.body) << "the compressed copy follows the file";
}

TEST_F(WebFilesTest, AnswersHeadWithTheLengthAndOtherMethodsWith405) {
    const std::string head = Raw("HEAD /gravcart.wasm");
    EXPECT_EQ(head.substr(0, 15), "HTTP/1.1 200 OK") << head;
    EXPECT_NE(head.find("Content-Length: 4008\r\n"), std::string::npos) << head;
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << "no body";

    const std::string post = Raw("POST /index.html", "Content-Length: 0\r\n");
    EXPECT_EQ(post.substr(0, 12), "HTTP/1.1 405") << post;
    EXPECT_NE(post.find("Allow: GET, HEAD\r\n"), std::string::npos) << post;
}

TEST(WebFilesOptions, WithoutAFolderNoPageIsServedAndABadFolderStopsTheStart) {
    ServerProcess plain;
    EXPECT_EQ(Get(plain.BaseUrl() + "/").status, 404);
    EXPECT_EQ(Get(plain.BaseUrl() + "/index.html").status, 404);

    EXPECT_THROW(ServerProcess({.extraArguments = {"--web", "/nonexistent/gravcart-web"}}),
                 std::runtime_error);
}

TEST(WebFilesOptions, CrossOriginHeadersGoOnlyWhereAnOriginIsAllowed) {
    ServerProcess plain;
    HttpResult status = Get(plain.BaseUrl() + "/ServerStatus.php", {"Origin: https://other.org"});
    EXPECT_EQ(status.headers.count("access-control-allow-origin"), 0u) << "off by default";

    ServerProcess open({.extraArguments = {"--cors-origin", "https://play.example.org"}});
    for (const char* path : {"/ServerStatus.php",
                             "/LoadChallenge.php?TrackID=ICE1&"
                             "VehiclePowerGroup=1"}) {
        HttpResult answer = Get(open.BaseUrl() + path, {"Origin: https://play.example.org"});
        EXPECT_EQ(answer.headers["access-control-allow-origin"], "https://play.example.org")
            << path;
        EXPECT_EQ(answer.headers["vary"].find("Origin") != std::string::npos, true) << path;
    }
    const std::string preflight =
        SendRaw(open.Port(),
                "OPTIONS /SaveChallenge.php HTTP/1.1\r\nHost: x\r\nOrigin: "
                "https://play.example.org\r\nAccess-Control-Request-Method: POST\r\n"
                "Connection: close\r\n\r\n");
    EXPECT_EQ(preflight.substr(0, 12), "HTTP/1.1 204") << preflight;
    EXPECT_NE(preflight.find("Access-Control-Allow-Methods: GET, HEAD, POST\r\n"),
              std::string::npos)
        << preflight;
    EXPECT_NE(preflight.find("Access-Control-Allow-Origin: https://play.example.org\r\n"),
              std::string::npos)
        << preflight;
}

}  // namespace
}  // namespace server_test
