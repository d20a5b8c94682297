/*
 * Runs the engine's HTTP client against small servers on the loopback address, so that real
 * requests are made without an outside network. A test gives its server a function that builds the
 * reply, sends a request through the client, waits for the response and checks it, often along
 * with what the server received. Failures come back as a response with success false and an error
 * text, not as exceptions. The last tests look at requests as part of the engine: counted while in
 * flight, awaited by routines, and cut off at shutdown.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/NetFixture.h"
#include "tests/engine/net/UntrustedTlsServer.h"

using engine::HttpResponse;
using Reply = LoopbackServer::Reply;
using Received = LoopbackServer::Received;

namespace {

// Compresses the text in one call, which works because the buffer is sized from deflateBound with
// some room to spare. Adding 16 to the window bits of 15 asks zlib for a gzip wrapper in place of
// its own. The string is then cut to total_out, since the unused end of the buffer would otherwise
// be sent as part of the body.
std::string Gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class Owner : public engine::Component {};

class HttpClientTest : public NetFixture {};

TEST_F(HttpClientTest, GetReturnsTheBodyAndStatus) {
    LoopbackServer server([](const Received&) { return Reply::Text("up"); });
    HttpResponse r = Await(http.Get(server.Url("/ServerStatus.php")));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "up");
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].target, "/ServerStatus.php");
}

TEST_F(HttpClientTest, StatusFromFourHundredOnIsAFailureThatKeepsTheBody) {
    struct Row {
        int status;
        bool success;
    } rows[] = {
        {200, true},  {201, true},  {399, true},  // the last status that is not an error
        {400, false}, {404, false},  // the server's "no challenge for that track and group"
        {500, false},
    };
    for (const Row& row : rows) {
        // A new server is made for each row, and its reply function reads the row by reference,
        // which is fine because the server ends before the loop moves on.
        LoopbackServer server([&](const Received&) { return Reply::Text("text", row.status); });
        HttpResponse r = Await(http.Get(server.Url("/")));
        EXPECT_EQ(r.success, row.success) << row.status;
        EXPECT_EQ(r.status, row.status);
        // The error names the status, as in "HTTP 404", and is empty on success. A failed status
        // still keeps its body, so success has to be checked before the body is used.
        EXPECT_EQ(r.error, row.success ? "" : "HTTP " + std::to_string(row.status));
        EXPECT_EQ(r.body, "text") << row.status;
    }
}

TEST_F(HttpClientTest, PostSendsTheFormUrlEncodedInItsOrder) {
    LoopbackServer server([](const Received&) { return Reply::Text("ok"); });
    engine::Form form;
    form.Add("challengeId", "1");
    // The value holds the Base64 characters that a form would spoil: an unescaped "+" would be
    // read back as a space. The slashes, plus and equals sign must arrive as %2F, %2B and %3D.
    form.Add("replayRootPositions", "AAEAAAD/////AQ+=");
    form.Add("replayUsername", "Ann & Bob");
    form.Add("empty", "");
    HttpResponse r = Await(http.Post(server.Url("/SaveChallenge.php"), form, 30));
    EXPECT_TRUE(r.success);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Received& got = requests[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.headers.at("content-type"), "application/x-www-form-urlencoded");
    // An Expect header would make the client hold back the body until the server sends an interim
    // answer.
    EXPECT_FALSE(got.headers.contains("expect"));
    EXPECT_EQ(got.body,
              "challengeId=1&replayRootPositions=AAEAAAD%2F%2F%2F%2F%2FAQ%2B%3D"
              "&replayUsername=Ann%20%26%20Bob&empty=");
}

TEST_F(HttpClientTest, LargePostBodiesGoOutWithoutWaitingForContinue) {
    LoopbackServer server(
        [](const Received& r) { return Reply::Text(std::to_string(r.body.size())); });
    engine::Form form;
    // 2 << 20 is 2,097,152 bytes. The letter A needs no escaping, so with the 21 characters of
    // "replayWheelPositions=" the server should count 2,097,173.
    form.Add("replayWheelPositions", std::string(2 << 20, 'A'));
    HttpResponse r = Await(http.Post(server.Url("/SaveChallenge.php"), form, 30));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.body, std::to_string(std::string("replayWheelPositions=").size() + (2 << 20)));
}

TEST_F(HttpClientTest, GzipBodiesArriveDecoded) {
    std::string text(100000, 'x');
    LoopbackServer server([&](const Received& r) {
        // The header is counted first because at() throws when the key is absent. If gzip wasn't
        // offered, a plain text goes back and the body check below fails with a readable reason.
        if (r.headers.count("accept-encoding") == 0 ||
            r.headers.at("accept-encoding").find("gzip") == std::string::npos) {
            return Reply::Text("gzip not offered");
        }
        return Reply::Text(Gzip(text)).Header("Content-Encoding", "gzip");
    });
    HttpResponse r = Await(http.Get(server.Url("/LoadChallenge.php")));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.body, text);
}

TEST_F(HttpClientTest, TimeOutEndsTheRequestAsAFailureWithoutBody) {
    LoopbackServer server([](const Received&) { return Reply::Silent(); });
    HttpResponse r = Await(http.Get(server.Url("/LoadChallenge.php"), 0.2));
    EXPECT_FALSE(r.success);
    // A status of 0 means that no HTTP answer came at all, which sets this apart from an error
    // status sent by a server.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, AnAnswerSlowerThanNoTimeOutStillArrives) {
    LoopbackServer server(
        [](const Received&) { return Reply::Text("up").After(std::chrono::milliseconds(300)); });
    // No time-out is passed, so the 300 ms that the server waits must not be taken for a failure.
    HttpResponse r = Await(http.Get(server.Url("/ServerStatus.php")));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.body, "up");
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailureWithItsReason) {
    HttpResponse r = Await(
        http.Get("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/ServerStatus.php"));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Two addresses with other schemes and one text that isn't an address. All must come back as
    // failed responses with no body, so a local file can't be read through the client.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url"}) {
        HttpResponse r = Await(http.Get(url));
        EXPECT_FALSE(r.success) << url;
        EXPECT_EQ(r.body, "") << url;
    }
}

TEST_F(HttpClientTest, UntrustedCertificatesAreRefused) {
    UntrustedTlsServer tls;
    // The test needs the openssl program on the machine. Without it the test is skipped, not
    // failed.
    if (!tls.started()) GTEST_SKIP() << "openssl s_server could not start";
    HttpResponse r = Await(http.Get(tls.Url("/ServerStatus.php")));
    EXPECT_FALSE(r.success);
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, ResponsesOverTheSizeLimitFail) {
    // One byte over the limit is the smallest body that must fail. The string is declared before
    // the server, whose reply function refers to it, so it is also destroyed after it.
    std::string huge(engine::HttpClient::kMaxResponseBytes + 1, 'A');
    LoopbackServer server([&](const Received&) { return Reply::Text(huge); });
    HttpResponse r = Await(http.Get(server.Url("/")));
    EXPECT_FALSE(r.success);
    // What had arrived before the limit was hit is dropped, so a caller doesn't mistake a cut-off
    // body for a whole one.
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, InFlightCountFollowsStartAndCompletion) {
    LoopbackServer server([](const Received&) { return Reply::Text("ok"); });
    EXPECT_EQ(http.InFlightCount(), 0u);
    auto a = http.Get(server.Url("/a"));
    auto b = http.Post(server.Url("/b"), engine::Form{});
    // Both requests count as soon as the calls return, before a frame has run.
    EXPECT_EQ(http.InFlightCount(), 2u);
    EXPECT_TRUE(RunUntil([&] { return a.IsDone() && b.IsDone(); }));
    EXPECT_EQ(http.InFlightCount(), 0u);
}

TEST_F(HttpClientTest, AnAwaitingSequenceResumesOnlyAfterCompletion) {
    LoopbackServer server(
        [](const Received&) { return Reply::Text("up").After(std::chrono::milliseconds(100)); });
    Owner& owner = scene->CreateRoot("Owner").AddComponent<Owner>();
    std::vector<std::string> journal;
    auto sequence = [&]() -> engine::Routine {
        journal.push_back("sent");
        HttpResponse r = co_await http.Get(server.Url("/ServerStatus.php"));
        journal.push_back("got " + r.body);
    };
    auto handle = owner.StartRoutine(sequence());
    Frames(3);
    // The routine ran up to its co_await inside StartRoutine. The server holds its answer for 100
    // ms, so a second entry here would mean that the routine resumed without a response.
    EXPECT_EQ(journal, (std::vector<std::string>{"sent"}));
    EXPECT_TRUE(RunUntil([&] { return !handle.IsRunning(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"sent", "got up"}));
}

TEST_F(HttpClientTest, AStoppedSequenceLeavesItsRequestToFinishUnread) {
    LoopbackServer server(
        [](const Received&) { return Reply::Text("up").After(std::chrono::milliseconds(50)); });
    Owner& owner = scene->CreateRoot("Owner").AddComponent<Owner>();
    bool resumed = false;
    auto sequence = [&]() -> engine::Routine {
        co_await http.Get(server.Url("/"));
        resumed = true;
    };
    owner.StartRoutine(sequence());
    // Switching the owner off stops the routine but doesn't cancel the request, which stays
    // counted until its answer arrives.
    owner.gameObject().SetActive(false);
    EXPECT_TRUE(RunUntil([&] { return http.InFlightCount() == 0; }));
    // Two further frames give a routine that was wrongly kept the chance to resume and show
    // itself.
    Frames(2);
    EXPECT_FALSE(resumed);
}

TEST(HttpClientShutdown, AnEngineWithRequestsInFlightClosesCleanly) {
    LoopbackServer server([](const Received&) { return Reply::Silent(); });
    engine::Log::SetEchoToStderr(false);
    // The engine is held by a pointer and not taken from the fixture, so the test can destroy it
    // at a chosen moment.
    auto owned = std::make_unique<engine::Engine>();
    auto& http = owned->GetSubsystem<engine::HttpClient>();
    auto request = http.Get(server.Url("/"));
    // Some frames are run first so that the request is under way when the engine goes. The silent
    // server makes sure that it can't finish.
    for (int i = 0; i < 10; ++i) owned->RunFrame(1.0f / 60.0f);
    owned.reset();
    // The http reference is dead by now, but the request handle must stay usable after its engine
    // and report that it didn't complete.
    EXPECT_FALSE(request.IsDone());
}

}  // namespace
