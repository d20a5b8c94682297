/*
 * Routes a request by its path to a handler and sends the resulting response through the caller's
 * responder. Status, Load and File build their response on the spot, while an accepted upload
 * takes the responder along into the pipeline and leaves Handle nothing to send. Exceptions thrown
 * on the way become status codes in Handle. When an allowed origin is configured, the responder is
 * wrapped at the start, so immediate and delayed replies both get its headers.
 */
#include "server/ChallengeService.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/status.hpp>
#include <optional>

#include "server/AccessLog.h"
#include "server/ChallengeUpload.h"
#include "server/FormEncoding.h"
#include "server/Gzip.h"
#include "server/WebFiles.h"

namespace server {
namespace http = boost::beast::http;
namespace {

constexpr const char* textType = "text/plain; charset=utf-8";

// Takes the version and keep-alive flag rather than the request, because an upload is answered
// from values saved out of it. prepare_payload comes after the body is set, since it derives
// Content-Length from it.
Response Answer(unsigned version, bool keepAlive, http::status status, std::string body) {
    Response response(status, version);
    response.set(http::field::server, "gravcart-server");
    response.set(http::field::content_type, textType);
    response.body() = SharedText(std::move(body));
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}

Response Reply(const Request& request, http::status status, std::string body) {
    return Answer(request.version(), request.keep_alive(), status, std::move(body));
}

Response WrongMethod(const Request& request, const char* allowed) {
    Response response = Reply(request, http::status::method_not_allowed, "method not allowed");
    response.set(http::field::allow, allowed);
    return response;
}

// Parameters and letter case do not matter: "Application/X-WWW-Form-Urlencoded ; charset=utf-8" is
// cut at the ';', loses its trailing space and matches.
bool IsForm(std::string_view contentType) {
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    return boost::beast::iequals(type, "application/x-www-form-urlencoded");
}

struct LoadQuery {
    std::string trackId;
    int vehiclePowerGroup = 0;
};

LoadQuery ParseLoadQuery(std::string_view query) {
    std::optional<std::string> track, group;
    for (FormField& field : ParseForm(query)) {
        // A parameter of another name gets no slot and is skipped, even when repeated; these two
        // may appear once.
        std::optional<std::string>* slot = field.name == "TrackID"             ? &track
                                           : field.name == "VehiclePowerGroup" ? &group
                                                                               : nullptr;
        if (!slot) continue;
        if (*slot) throw BadRequest(field.name + " given twice");
        *slot = std::move(field.value);
    }
    if (!track || track->empty()) throw BadRequest("missing TrackID");
    // One character from '0' to '8', so a subtraction is enough to convert it: "3" gives 3, while
    // "10", "03" and "9" are refused.
    if (!group || group->size() != 1 || (*group)[0] < '0' || (*group)[0] > '8')
        throw BadRequest("VehiclePowerGroup must be 0 to 8");
    return {std::move(*track), (*group)[0] - '0'};
}

// The headers that let a page of `origin` read the answer.
void AllowOrigin(Response& response, const std::string& origin) {
    response.set(http::field::access_control_allow_origin, origin);
    if (origin == "*") return;
    // A Vary set by a handler is extended, not replaced: Load's "Accept-Encoding" becomes
    // "Accept-Encoding, Origin".
    const std::string_view vary = response[http::field::vary];
    response.set(http::field::vary, vary.empty() ? "Origin" : std::string(vary) + ", Origin");
}

// The answer to a browser's preflight check before a cross-origin request.
Response Preflight(const Request& request) {
    Response response = Reply(request, http::status::no_content, "");
    response.set(http::field::access_control_allow_methods, "GET, HEAD, POST");
    response.set(http::field::access_control_allow_headers, "Content-Type");
    response.set(http::field::access_control_max_age, "86400");
    return response;
}

}  // namespace

void ChallengeService::Handle(Request request, Responder reply) {
    if (!web.allowedOrigin.empty()) {
        // The wrapper owns its copy of the origin and the original responder, since an upload may
        // call it after Handle has returned. It is installed before the preflight check so that
        // the preflight answer carries the origin header too.
        reply = [origin = web.allowedOrigin, reply = std::move(reply)](Response response) {
            AllowOrigin(response, origin);
            reply(std::move(response));
        };
        if (request.method() == http::verb::options) return reply(Preflight(request));
    }
    // The path and query are views into the request's target, so the request has to stay alive
    // while they are used; Save moves out only the body.
    std::string_view target = request.target();
    std::size_t question = target.find('?');
    std::string_view path = target.substr(0, question);
    std::string_view query =
        question == std::string_view::npos ? std::string_view{} : target.substr(question + 1);
    std::optional<Response> response;
    try {
        if (path == "/ServerStatus.php")
            response = Status(request);
        else if (path == "/LoadChallenge.php")
            response = Load(request, query);
        else if (path == "/SaveChallenge.php")
            response = Save(request, reply);
        else
            response = File(request, path);
    } catch (const BadRequest& error) {
        response = Reply(request, http::status::bad_request, error.what());
    } catch (const StoreError& error) {
        // The details go to the log and the client gets a fixed phrase, unlike a BadRequest, whose
        // text is sent back. This handler must precede the std::exception one, which would catch a
        // StoreError as well.
        LogEvent("error", std::string("store: ") + error.what());
        response = Reply(request, http::status::internal_server_error, "storage failed");
    } catch (const std::exception& error) {
        LogEvent("error", std::string("handler: ") + error.what());
        response = Reply(request, http::status::internal_server_error, "internal error");
    }
    // Empty once Save has given the upload to the pipeline; the responder has been moved away by
    // then and must not be called here.
    if (response) reply(std::move(*response));
}

Response ChallengeService::Status(const Request& request) {
    if (request.method() != http::verb::get) return WrongMethod(request, "GET");
    return Reply(request, http::status::ok, "up");
}

Response ChallengeService::Load(const Request& request, std::string_view query) {
    if (request.method() != http::verb::get) return WrongMethod(request, "GET");
    LoadQuery load = ParseLoadQuery(query);
    bool gzip = AcceptsGzip(request[http::field::accept_encoding]);
    auto body = store.LoadRandom(load.trackId, load.vehiclePowerGroup,
                                 gzip ? BodyEncoding::Gzip : BodyEncoding::Identity);
    if (!body)
        return Reply(request, http::status::not_found, "no challenge for this track and group");

    Response response = Reply(request, http::status::ok, {});
    // Reply prepared the headers for an empty body, so the payload is prepared again once the
    // store's shared text is in place.
    response.body() = std::move(body);
    response.prepare_payload();
    if (gzip) response.set(http::field::content_encoding, "gzip");
    response.set(http::field::vary, "Accept-Encoding");
    response.set(http::field::cache_control, "no-store");
    return response;
}

Response ChallengeService::File(const Request& request, std::string_view path) {
    if (web.files) {
        if (std::optional<Response> file = web.files->Serve(request, path)) return std::move(*file);
    }
    return Reply(request, http::status::not_found, "not found");
}

std::optional<Response> ChallengeService::Save(Request& request, Responder& reply) {
    // The refusals return before the responder is moved, so Handle can still send them.
    if (request.method() != http::verb::post) return WrongMethod(request, "POST");
    if (request.body().size() > maxUploadBytes)
        return Reply(request, http::status::payload_too_large, "upload too large");
    auto contentType = request[http::field::content_type];
    // A missing Content-Type is accepted; one that names another type is refused.
    if (!contentType.empty() && !IsForm(contentType))
        return Reply(request, http::status::unsupported_media_type, "expected a URL-encoded form");

    // The callback may outlive the request, so it holds the version and keep-alive flag itself.
    // Status 200 sends the new id as the text, any other status sends the reason.
    uploads.Submit(
        std::move(request.body()), [version = request.version(), keepAlive = request.keep_alive(),
                                    reply = std::move(reply)](UploadPipeline::Outcome outcome) {
            bool stored = outcome.status == 200;
            reply(Answer(version, keepAlive, static_cast<http::status>(outcome.status),
                         stored ? std::to_string(outcome.id) : std::move(outcome.reason)));
        });
    return std::nullopt;
}

}  // namespace server
