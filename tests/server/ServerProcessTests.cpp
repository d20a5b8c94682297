// The real gravcart-server binary, driven over loopback HTTP as the game's
// client drives it.
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/ChallengeForms.h"
#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace server_test {
namespace {

// Starts with one empty part, so back() is valid from the first character. Empty fields are kept:
// "a~~b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> SplitOnTilde(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '~')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// GoogleTest builds a new fixture for each test, so every test here gets its own server process
// with an empty database, and none sees another's uploads.
class ServerProcessTest : public ::testing::Test {
  protected:
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    HttpResult Load(const std::string& track, int group, std::vector<std::string> headers = {}) {
        return Get(Url("/LoadChallenge.php?TrackID=" + track +
                       "&VehiclePowerGroup=" + std::to_string(group)),
                   std::move(headers));
    }
    HttpResult Save(const FormFields& fields) {
        return PostForm(Url("/SaveChallenge.php"), EncodeForm(fields));
    }

    ServerProcess server;
};

TEST_F(ServerProcessTest, AnswersTheStatusCheckWithUp) {
    HttpResult status = Get(Url("/ServerStatus.php"));
    ASSERT_EQ(status.error, CURLE_OK);
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.body, "up");
}

TEST_F(ServerProcessTest, HandsAFullRaceUploadBackFieldForField) {
    FormFields fields =
        MakeChallengeFields({.samples = 9300, .trackId = "SAND2", .vehiclePowerGroup = 6});
    HttpResult saved = Save(fields);
    ASSERT_EQ(saved.status, 200) << saved.body;

    HttpResult loaded = Load("SAND2", 6);
    ASSERT_EQ(loaded.status, 200);
    std::vector<std::string> parts = SplitOnTilde(loaded.body);
    // The id and 18 fields. A lost or extra separator shows here, before the fields are compared
    // by position.
    ASSERT_EQ(parts.size(), 19u);
    EXPECT_EQ(parts[0], saved.body) << "the id given at upload is the challenge id";
    // The download order of fields 1 to 18 is the upload order of fields 3 to 21, less the group.
    std::vector<std::string> uploaded;
    // Skips the first two uploaded fields, which the download does not repeat; dropping the group
    // from the 19 that follow leaves the 18 expected.
    for (std::size_t i = 2; i < fields.size(); ++i)
        if (fields[i].first != "replayVehiclePowerGroup") uploaded.push_back(fields[i].second);
    EXPECT_EQ(std::vector<std::string>(parts.begin() + 1, parts.end()), uploaded);
}

// One request has the right track with a wrong group, the other the right group with a wrong
// track. The last load shows that the 404s come from the mismatch and not from a failed save.
TEST_F(ServerProcessTest, AnswersNotFoundForATrackOrGroupWithoutChallenges) {
    ASSERT_EQ(Save(MakeChallengeFields({.trackId = "MOON1", .vehiclePowerGroup = 2})).status, 200);
    EXPECT_EQ(Load("MOON1", 3).status, 404);
    EXPECT_EQ(Load("MOON9", 2).status, 404);
    EXPECT_EQ(Load("MOON1", 2).status, 200);
}

TEST_F(ServerProcessTest, SendsGzipOnlyToClientsThatAskForIt) {
    // The form names no track or group; the loads below count on the defaults of
    // MakeChallengeFields, ICE1 and 3.
    ASSERT_EQ(Save(MakeChallengeFields({.samples = 2000})).status, 200);
    HttpResult plain = Load("ICE1", 3);
    HttpResult compressed = Load("ICE1", 3, {"Accept-Encoding: gzip, deflate"});
    ASSERT_EQ(plain.status, 200);
    ASSERT_EQ(compressed.status, 200);
    EXPECT_EQ(plain.headers.count("content-encoding"), 0u);
    EXPECT_EQ(compressed.headers["content-encoding"], "gzip");
    // Asks for a saving of more than a quarter, so that a gzip wrapper around barely compressed
    // data would not pass.
    EXPECT_LT(compressed.body.size(), plain.body.size() * 3 / 4);
    EXPECT_EQ(Gunzip(compressed.body), plain.body);
}

// Each case spoils one field of an otherwise good form. The last one is well encoded but holds 199
// values in an upload of 400 samples, so it must be caught by comparing lengths.
TEST_F(ServerProcessTest, RefusesBadUploadsWith400AndStoresNothing) {
    const struct {
        const char* what;
        std::string field;  // changed, or dropped when value is none
        std::optional<std::string> value;
    } cases[] = {
        {"missing field", "replayJumpConditions", std::nullopt},
        {"level 9", "replayEngineLevel", "9"},
        {"bad Base64", "replayWheelPositions", "not*base64"},
        {"mismatched n", "replayDurabilityConditions",
         Replay::ConvertArrayToString(std::vector<float>(199))},
    };
    for (const auto& c : cases) {
        FormFields fields = MakeChallengeFields({.samples = 400});
        if (c.value) {
            FieldValue(fields, c.field) = *c.value;
        } else {
            std::erase_if(fields, [&](const auto& field) { return field.first == c.field; });
        }
        HttpResult response = Save(fields);
        EXPECT_EQ(response.status, 400) << c.what;
        // The reply must name the offending field, so a 400 given for some other reason does not
        // pass.
        EXPECT_NE(response.body.find(c.field), std::string::npos)
            << c.what << ": " << response.body;
    }
    // Asks for the track and group that all the refused forms carried; had any been stored, this
    // would be a 200.
    EXPECT_EQ(Load("ICE1", 3).status, 404);
}

TEST_F(ServerProcessTest, RefusesAnOversizeUploadAndKeepsServing) {
    // The value alone is 17 * 1024 * 1024 = 17825792 bytes.
    std::string huge = "challengeId=1&replayUsername=" + std::string(17 * 1024 * 1024, 'x');
    HttpResult response = PostForm(Url("/SaveChallenge.php"), huge);
    // The client may still be sending when it is refused. It must get the reply and not a broken
    // connection, hence the check of the transfer before that of the status.
    EXPECT_EQ(response.error, CURLE_OK) << curl_easy_strerror(response.error);
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(Get(Url("/ServerStatus.php")).body, "up");
}

// SIGKILL leaves the server no chance to write anything on its way out, so the upload must have
// reached the database file before the 200 was sent. Start() then reuses the same port and file.
TEST_F(ServerProcessTest, KeepsAnAcknowledgedUploadThroughAKill9) {
    HttpResult saved = Save(MakeChallengeFields({.trackId = "MARS3", .vehiclePowerGroup = 8}));
    ASSERT_EQ(saved.status, 200);
    server.Kill();
    server.Start();
    HttpResult loaded = Load("MARS3", 8);
    ASSERT_EQ(loaded.status, 200);
    EXPECT_EQ(SplitOnTilde(loaded.body)[0], saved.body);
}

// Also when the signal comes as soon as the port answers, while the server
// is still starting its threads: a stop then must not be lost or crash it.
TEST_F(ServerProcessTest, ExitsWithZeroOnSigtermEvenJustAfterItsPortOpens) {
    // The fixture has already started the server for round 0, and Start() throws while one is
    // running. A server ended by the signal itself, without handling it, would give 128 + 15 = 143
    // here instead of 0.
    for (int start = 0; start < 20; ++start) {
        if (start > 0) server.Start();
        ASSERT_EQ(server.Stop(SIGTERM), 0) << "start " << start << ":\n" << server.Log();
    }
}

// Six uploads per minute are one every 60 / 6 = 10 seconds, which is the Retry-After expected. The
// first ten pass as a burst and the last two are refused, provided all twelve are sent before the
// waiting time frees another.
TEST(UploadRateLimitOfTheServer, AnswersAnAddressUploadingTooFastWith429AndRetryAfter) {
    ServerProcess server({.extraArguments = {"--uploads-per-minute", "6"}});
    std::string form = EncodeForm(MakeChallengeFields({.samples = 305}));
    std::vector<HttpResult> results;
    for (int i = 0; i < 12; ++i)
        results.push_back(PostForm(server.BaseUrl() + "/SaveChallenge.php", form));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(results[i].status, 200) << "the burst goes through: " << i;
    for (int i = 10; i < 12; ++i) {
        EXPECT_EQ(results[i].status, 429) << i;
        EXPECT_EQ(results[i].headers["retry-after"], "10") << "one upload every 10 s";
    }
    EXPECT_EQ(Get(server.BaseUrl() + "/ServerStatus.php").status, 200) << "other requests go on";
}

// 200 lines of about 150 bytes are some 30000 bytes, several times the bound of 4096, so the log
// must rotate more than once. The 512 bytes on top leave room for a line that crosses the bound.
TEST(AccessLogFile, IsRotatedBySizeSoThatItNeverGrowsPastTwiceItsBound) {
    test_support::TempFolder folder;
    std::string log = folder.File("access.log");
    ServerProcess server({.extraArguments = {"--log", log, "--log-max-bytes", "4096"}});
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Get(server.BaseUrl() + "/ServerStatus.php").status, 200);
    // A path requested once, last of all, so its line can be told from the 200 before it and must
    // be in the current file, not in the rotated one.
    ASSERT_EQ(Get(server.BaseUrl() + "/LastOne.php").status, 404);
    // Stopped before the files are measured and read, so that nothing is still being written to
    // them.
    server.Stop();
    auto size = [](const std::string& path) { return std::filesystem::file_size(path); };
    EXPECT_LT(size(log), 4096u + 512u);
    ASSERT_TRUE(std::filesystem::exists(log + ".1")) << "200 lines of about 150 bytes were rotated";
    EXPECT_LT(size(log + ".1"), 4096u + 512u);
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("path=/LastOne.php"), std::string::npos)
        << "the newest lines are in the file";
}

// The signal has to arrive between the two halves: the first goes out at once, SIGTERM follows
// after about 100 ms, and the second half after about 300 ms. Changing either time must keep that
// order.
TEST_F(ServerProcessTest, FinishesAnUploadInProgressWhenToldToStop) {
    std::string form = EncodeForm(MakeChallengeFields());
    std::string head =
        "POST /SaveChallenge.php HTTP/1.1\r\nHost: localhost\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(form.size()) + "\r\n\r\n";
    // First half, then SIGTERM, then the rest: the server must still answer.
    std::string reply;
    std::thread client([&] {
        reply = SendRaw(server.Port(),
                        {head + form.substr(0, form.size() / 2), form.substr(form.size() / 2)},
                        std::chrono::milliseconds(300));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int exitCode = server.Stop(SIGTERM);
    // The client thread writes reply, so it may be read only after the join.
    client.join();
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK") << reply;
    EXPECT_EQ(exitCode, 0);
}

// All cases go to the same server process, one after the other, so damage done by one request
// would show in those that follow.
TEST_F(ServerProcessTest, SurvivesMalformedRequests) {
    const struct {
        const char* what;
        std::string bytes;
        std::string replyStart;  // empty: any reply, or none
    } cases[] = {
        {"garbage", "\x16\x03\x01\x02\x00 hello\r\n\r\n", "HTTP/1.1 400"},
        {"no version", "GET /ServerStatus.php\r\n\r\n", "HTTP/1.1 400"},
        {"bad content length", "POST /SaveChallenge.php HTTP/1.1\r\nContent-Length: abc\r\n\r\n",
         "HTTP/1.1 400"},
        {"bad chunk",
         "POST /SaveChallenge.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         "HTTP/1.1 400"},
        {"huge header",
         "GET /ServerStatus.php HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n",
         "HTTP/1.1 431"},
        {"bad query escape",
         "GET /LoadChallenge.php?TrackID=%ZZ&VehiclePowerGroup=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"NUL bytes", std::string("GET /\0\0 HTTP/1.1\r\n\r\n", 20), "HTTP/1.1 400"},
        {"cut off", "GET /ServerStatus.php HTTP/1.1\r\nHo", ""},
        {"body cut off", "POST /SaveChallenge.php HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", ""},
        {"form garbage",
         "POST /SaveChallenge.php HTTP/1.1\r\nContent-Length: 7\r\n\r\n%%%&&==", "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        std::string reply = SendRaw(server.Port(), c.bytes);
        // An empty replyStart compares two empty strings and so accepts any reply. A reply shorter
        // than the expected start fails the comparison without running past its end.
        EXPECT_EQ(reply.substr(0, c.replyStart.size()), c.replyStart) << c.what;
        // Stops at the first case that the server does not survive; the ones after it would fail
        // for that reason alone.
        ASSERT_EQ(Get(Url("/ServerStatus.php")).body, "up") << "after " << c.what;
    }
}

// Sends several requests down one connection and counts the answers. The status request goes last
// because its "Connection: close" ends the connection.
TEST_F(ServerProcessTest, KeepsServingAConnectionAfterItsUploadMovedItToAnUploadThread) {
    const std::string form =
        EncodeForm(MakeChallengeFields({.trackId = "RING2", .username = "Keep Alive"}));
    const std::string upload =
        "POST /SaveChallenge.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(form.size()) + "\r\n\r\n" + form;
    const std::string load =
        "GET /LoadChallenge.php?TrackID=RING2&VehiclePowerGroup=3 HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string status =
        "GET /ServerStatus.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const std::string refused =
        "POST /SaveChallenge.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Length: 3\r\n\r\nx=1";
    // The order of the cases matters: the third stores nothing itself and loads what the first two
    // uploaded. Its refused form leaves two 200s, for the load and the status check.
    const struct {
        const char* what;
        std::vector<std::string> parts;
        size_t answered200;
    } cases[] = {
        // Whatever follows a body in the same read is the next request, not
        // part of the upload.
        {"sent all at once", {upload + load + status}, 3},
        {"one after the other", {upload, load, status}, 3},
        {"a short refused upload read together with the next two", {refused + load + status}, 2},
    };
    for (const auto& c : cases) {
        const std::string reply = SendRaw(server.Port(), c.parts, std::chrono::milliseconds(200));
        size_t answered = 0;
        // Stepping on by one character after a match is enough to keep the search from finding the
        // same status line again.
        for (size_t at = 0; (at = reply.find("HTTP/1.1 200 OK", at)) != std::string::npos; ++at)
            ++answered;
        EXPECT_EQ(answered, c.answered200) << c.what << "\n" << reply.substr(0, 400);
        // The user name comes back inside the downloaded challenge, so this shows that the load
        // was answered with data.
        EXPECT_NE(reply.find("~Keep Alive"), std::string::npos) << c.what;
        // The status body must be the very last thing sent: the answers came in the order of the
        // requests, with nothing after them.
        EXPECT_TRUE(reply.ends_with("\r\n\r\nup")) << c.what;
    }
}

// Both log lines are awaited before the log is searched for private text, as an access line may be
// written after the client has its response. Searching earlier could miss a leak. The track stands
// for query values, the user name for bodies.
TEST_F(ServerProcessTest, LogsOneLinePerRequestWithoutQueryValuesOrBodies) {
    Load("SECRETTRACK", 1);
    Save(MakeChallengeFields({.username = "PRIVATE NAME"}));
    EXPECT_TRUE(server.WaitForLog("method=GET path=/LoadChallenge.php status=404")) << server.Log();
    EXPECT_TRUE(server.WaitForLog("method=POST path=/SaveChallenge.php status=200"))
        << server.Log();
    std::string log = server.Log();
    EXPECT_EQ(log.find("SECRETTRACK"), std::string::npos);
    EXPECT_EQ(log.find("PRIVATE"), std::string::npos);
}

TEST(ServerProcessTls, ServesHttpsWithTheGivenCertificate) {
    // Declared before the server, so the folder with the key and certificate is removed after the
    // process has ended.
    test_support::TempFolder keys("server-keys");
    const std::string key = keys.File("key.pem").string(), cert = keys.File("cert.pem").string();
    std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " + key +
        " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs the openssl command";
    ServerProcess server({.extraArguments = {"--cert", cert, "--key", key}});
    // The certificate is self-signed, so the client has to skip verification. BaseUrl() gives an
    // https address because "--cert" is among the arguments.
    HttpResult status =
        Perform({.url = server.BaseUrl() + "/ServerStatus.php", .headers = {}, .insecure = true});
    EXPECT_EQ(status.error, CURLE_OK) << curl_easy_strerror(status.error);
    EXPECT_EQ(status.body, "up");
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace server_test
