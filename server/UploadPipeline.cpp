/*
 * Carries each upload through two queues under one mutex: Submit fills forms, Work turns a form
 * into a PreparedChallenge or answers it with an error, and Write takes the prepared ones to the
 * store in groups. The callback travels with its upload and is called outside the lock. After
 * Finish sets its flag, the workers still drain forms, and the writer leaves only when no form is
 * queued, held or prepared.
 */
#include "server/UploadPipeline.h"

#include <algorithm>

#include "server/AccessLog.h"
#include "server/ChallengeUpload.h"
#include "server/DrivePlausibility.h"
#include "server/FormEncoding.h"
#include "server/Gzip.h"

namespace server {

UploadPipeline::UploadPipeline(ChallengeStore& store, int workerCount) : store(store) {
    for (int i = 0; i < std::max(workerCount, 1); ++i) workers.emplace_back([this] { Work(); });
    writer = std::thread([this] { Write(); });
}

UploadPipeline::~UploadPipeline() { Finish(); }

void UploadPipeline::Submit(std::string form, Done done) {
    {
        std::lock_guard lock(mutex);
        if (!finishing) {
            forms.push_back({std::move(form), std::move(done)});
            formsReady.notify_one();
            return;
        }
    }
    // Reached only once finishing is set. The lock is released by then, so the callback runs on
    // the submitting thread without holding up the pipeline.
    done({.status = 503, .reason = "server is stopping"});
}

void UploadPipeline::Finish() {
    {
        std::lock_guard lock(mutex);
        finishing = true;
    }
    formsReady.notify_all();
    preparedReady.notify_all();
    // A joined thread is no longer joinable, so the destructor may call this again after an
    // explicit Finish.
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
    if (writer.joinable()) writer.join();
}

void UploadPipeline::Work() {
    for (;;) {
        Pending pending;
        {
            std::unique_lock lock(mutex);
            formsReady.wait(lock, [this] { return !forms.empty() || finishing; });
            // Empty here means that finishing is set; forms still queued at shutdown are worked
            // off first.
            if (forms.empty()) return;
            pending = std::move(forms.front());
            forms.pop_front();
            // Counted under the same lock as the pop, so the writer never sees an empty queue
            // while a form is still on its way to prepared.
            ++working;
        }
        std::optional<Prepared> ready;
        try {
            ChallengeUpload upload = ParseChallengeUpload(std::move(pending.form));
            CheckPlausibleDrive(upload);
            PreparedChallenge challenge{
                .trackId = upload.trackId,
                .vehiclePowerGroup = upload.vehiclePowerGroup,
                .username = upload.username,
                .bodyAfterId = DeflateText(FormatLoadResponseAfterId(upload))};
            ready = Prepared{std::move(challenge), std::move(pending.done)};
        } catch (const ImplausibleDrive& error) {
            pending.done({.status = 422, .reason = error.what()});
        } catch (const BadRequest& error) {
            pending.done({.status = 400, .reason = error.what()});
        } catch (const std::exception& error) {
            LogEvent("error", std::string("upload: ") + error.what());
            pending.done({.status = 500, .reason = "internal error"});
        }
        std::lock_guard lock(mutex);
        --working;
        if (ready) prepared.push_back(std::move(*ready));
        // Wakes the writer for a refused upload too: with finishing set, working falling to 0 may
        // be the last change it waits for.
        preparedReady.notify_one();
    }
}

void UploadPipeline::Write() {
    for (;;) {
        std::vector<Prepared> group;
        {
            std::unique_lock lock(mutex);
            preparedReady.wait(lock, [this] {
                return !prepared.empty() || (finishing && forms.empty() && working == 0);
            });
            if (prepared.empty()) return;
            // Whatever the workers finished meanwhile joins this group.
            while (!prepared.empty() && group.size() < maxGroup) {
                group.push_back(std::move(prepared.front()));
                prepared.pop_front();
            }
        }
        std::vector<PreparedChallenge> challenges;
        challenges.reserve(group.size());
        for (Prepared& upload : group) challenges.push_back(std::move(upload.challenge));
        try {
            std::vector<std::int64_t> ids = store.SaveAll(challenges);
            // Ids are matched to uploads by position, so SaveAll must return one for each
            // challenge, in the order given.
            for (std::size_t i = 0; i < group.size(); ++i)
                group[i].done({.status = 200, .id = ids[i], .reason = {}});
        } catch (const std::exception& error) {
            LogEvent("error", std::string("store: ") + error.what());
            for (Prepared& upload : group) upload.done({.status = 500, .reason = "storage failed"});
        }
    }
}

}  // namespace server
