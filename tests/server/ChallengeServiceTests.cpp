/*
 * Runs the challenge service in process, without a network connection. Get and Post build Beast
 * requests, and Answer hands them to the service and blocks until its callback delivers the
 * response. Behind the service stand a SQLite store in a temporary folder and the upload pipeline,
 * so a test can save through one request and load through the next. Each test has its own fixture
 * and so starts with an empty database.
 */
#include <gtest/gtest.h>

#include <future>

#include "server/ChallengeService.h"
#include "server/ChallengeUpload.h"
#include "server/SqliteChallengeStore.h"
#include "tests/server/ChallengeForms.h"
#include "tests/support/TempFolder.h"

namespace server {
namespace {

namespace http = boost::beast::http;
using server_test::EncodeForm;
using server_test::MakeChallengeFields;

class ChallengeServiceTest : public ::testing::Test {
  protected:
    Response Get(std::string target, std::string acceptEncoding = "") {
        // Beast writes HTTP/1.1 as 11; in that version a connection stays open unless a header
        // says otherwise.
        Request request(http::verb::get, target, 11);
        if (!acceptEncoding.empty()) request.set(http::field::accept_encoding, acceptEncoding);
        return Answer(std::move(request));
    }
    Response Post(std::string target, std::string body,
                  std::string contentType = "application/x-www-form-urlencoded") {
        Request request(http::verb::post, target, 11);
        request.set(http::field::content_type, contentType);
        request.body() = std::move(body);
        // Sets the Content-Length from the body, so it has to follow the body's assignment.
        request.prepare_payload();
        return Answer(std::move(request));
    }
    // Waits for the answer, which an upload gets from another thread.
    Response Answer(Request request) {
        // The callback holds a reference to this local promise, which is sound because get() keeps
        // the frame alive until the value is set. The service must answer exactly once: no answer
        // would hang the test, and a second set_value would throw.
        std::promise<Response> answer;
        service.Handle(std::move(request),
                       [&answer](Response response) { answer.set_value(std::move(response)); });
        return answer.get_future().get();
    }

    // The order of these members matters: each is built from those above it, and destruction runs
    // backwards, so the service and the pipeline are gone before the store they refer to.
    test_support::TempFolder folder;
    SqliteChallengeStore store{folder.File("c.db")};
    UploadPipeline uploads{store, 2};
    ChallengeService service{store, uploads};
};

TEST_F(ChallengeServiceTest, SaysTheServerIsUp) {
    Response response = Get("/ServerStatus.php");
    EXPECT_EQ(response.result(), http::status::ok);
    EXPECT_EQ(*response.body(), "up");
}

TEST_F(ChallengeServiceTest, ServesAnUploadToTheNextLoadOfItsTrackAndGroup) {
    // 330 samples are 28 more than the countdown and run-out take, which gives a race time of 28 *
    // 0.02 = 0.56 s, sent as "0.5600".
    std::string form = EncodeForm(
        MakeChallengeFields({.samples = 330, .trackId = "ICE3", .vehiclePowerGroup = 5}));
    Response saved = Post("/SaveChallenge.php", form);
    ASSERT_EQ(saved.result(), http::status::ok) << *saved.body();
    // A successful save answers with the new challenge's id as plain decimal text.
    std::int64_t id = std::stoll(*saved.body());

    Response loaded = Get("/LoadChallenge.php?TrackID=ICE3&VehiclePowerGroup=5");
    ASSERT_EQ(loaded.result(), http::status::ok);
    // The expected body is built from the same form and the returned id, so the stored copy must
    // match it byte for byte.
    EXPECT_EQ(*loaded.body(), FormatLoadResponse(id, ParseChallengeUpload(form)));
    // Beast returns an empty value for a header that is not set, so this means no encoding was
    // applied.
    EXPECT_EQ(loaded[http::field::content_encoding], "");
    // Sent with the plain body too, as a cache between must keep the plain and the gzip answer
    // apart.
    EXPECT_EQ(loaded[http::field::vary], "Accept-Encoding");
}

TEST_F(ChallengeServiceTest, SendsTheStoredGzipBodyToClientsThatAcceptIt) {
    Post("/SaveChallenge.php", EncodeForm(MakeChallengeFields({.samples = 330})));
    // Gzip stands second in the list, so looking at the first encoding alone would miss it.
    Response loaded = Get("/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=3", "deflate, gzip");
    ASSERT_EQ(loaded.result(), http::status::ok);
    EXPECT_EQ(loaded[http::field::content_encoding], "gzip");
    // Every gzip stream begins with these two bytes.
    EXPECT_EQ(loaded.body()->substr(0, 2), "\x1f\x8b");
}

TEST_F(ChallengeServiceTest, AnswersNotFoundWhenNoChallengeFitsTheTrackAndGroup) {
    Post("/SaveChallenge.php", EncodeForm(MakeChallengeFields({.samples = 310})));
    // The upload went to ICE1, group 3, so each query here differs from it in one key only.
    EXPECT_EQ(Get("/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=4").result(),
              http::status::not_found);
    EXPECT_EQ(Get("/LoadChallenge.php?TrackID=SAND1&VehiclePowerGroup=3").result(),
              http::status::not_found);
}

TEST_F(ChallengeServiceTest, RejectsLoadQueriesTheClientWouldNeverSend) {
    // Covers a missing track or group, a group above 8, not a number or empty, an escape whose G
    // is no hex digit, and a key given twice.
    const char* targets[] = {
        "/LoadChallenge.php",
        "/LoadChallenge.php?VehiclePowerGroup=1",
        "/LoadChallenge.php?TrackID=ICE1",
        "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=9",
        "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=x",
        "/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=",
        "/LoadChallenge.php?TrackID=%G1&VehiclePowerGroup=1",
        "/LoadChallenge.php?TrackID=ICE1&TrackID=ICE2&VehiclePowerGroup=1",
    };
    for (const char* target : targets)
        EXPECT_EQ(Get(target).result(), http::status::bad_request) << target;
}

TEST_F(ChallengeServiceTest, StoresNothingFromARejectedUpload) {
    auto fields = MakeChallengeFields({.samples = 310});
    server_test::FieldValue(fields, "replayBodyLevel") = "9";
    Response response = Post("/SaveChallenge.php", EncodeForm(fields));
    EXPECT_EQ(response.result(), http::status::bad_request);
    EXPECT_EQ(*response.body(), "replayBodyLevel must be 0 to 8");
    // Track and group are the form's defaults, where the challenge would have landed.
    EXPECT_EQ(store.Count("ICE1", 3), 0);
}

TEST_F(ChallengeServiceTest, RefusesUploadsThatAreNotForms) {
    std::string form = EncodeForm(MakeChallengeFields({.samples = 310}));
    EXPECT_EQ(Post("/SaveChallenge.php", form, "application/json").result(),
              http::status::unsupported_media_type);
    // Media types are compared without regard to case, and parameters after the semicolon do not
    // count.
    EXPECT_EQ(Post("/SaveChallenge.php", form, "Application/X-WWW-Form-Urlencoded; charset=UTF-8")
                  .result(),
              http::status::ok);
}

TEST_F(ChallengeServiceTest, AnswersOtherPathsAndMethodsWithErrors) {
    EXPECT_EQ(Get("/").result(), http::status::not_found);
    // Paths are matched with their case.
    EXPECT_EQ(Get("/serverstatus.php").result(), http::status::not_found);
    EXPECT_EQ(Get("/SaveChallenge.php").result(), http::status::method_not_allowed);
    EXPECT_EQ(Post("/ServerStatus.php", "").result(), http::status::method_not_allowed);
    // The query itself is valid, so the method alone must cause the refusal.
    EXPECT_EQ(Post("/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=1", "").result(),
              http::status::method_not_allowed);
}

TEST_F(ChallengeServiceTest, KeepsTheConnectionOnlyWhenTheClientDoes) {
    Request closing(http::verb::get, "/ServerStatus.php", 11);
    closing.keep_alive(false);
    EXPECT_FALSE(Answer(closing).keep_alive());
    EXPECT_TRUE(Get("/ServerStatus.php").keep_alive());
}

}  // namespace
}  // namespace server
