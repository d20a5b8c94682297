#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ChallengeStore.h"

namespace server {

// Uploads from form to stored challenge, off the connection threads. Worker
// threads validate and compress each form; one writer thread stores what the
// workers finished in groups, one transaction per group, and answers each
// upload only once its group is committed. Downloads never wait for it.
class UploadPipeline {
  public:
    // What became of one upload: stored under `id` (status 200), or refused
    // with an HTTP status and a one-line reason.
    struct Outcome {
        int status = 200;
        std::int64_t id = 0;
        std::string reason;
    };
    using Done = std::function<void(Outcome)>;

    // Most uploads in one transaction: about 40 MB of full races.
    static constexpr std::size_t maxGroup = 32;

    // Starts `workers` (at least 1) compressing threads and the writer.
    UploadPipeline(ChallengeStore& store, int workers);
    ~UploadPipeline();
    UploadPipeline(const UploadPipeline&) = delete;
    UploadPipeline& operator=(const UploadPipeline&) = delete;

    // Queues an upload form; `done` runs once, on one of the pipeline's threads.
    void Submit(std::string form, Done done);
    // Finishes every upload queued so far, then ends the threads. Later
    // submissions are answered 503 at once.
    void Finish();

  private:
    struct Pending {
        std::string form;
        Done done;
    };
    struct Prepared {
        PreparedChallenge challenge;
        Done done;
    };

    void Work();
    void Write();

    ChallengeStore& store;
    std::mutex mutex;
    std::condition_variable formsReady, preparedReady;
    std::deque<Pending> forms;
    std::deque<Prepared> prepared;
    int working = 0;  // workers holding a form taken from `forms`
    bool finishing = false;
    std::vector<std::thread> workers;
    std::thread writer;
};

}  // namespace server
