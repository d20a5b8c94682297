#include "server/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>

#include "server/AccessLog.h"

namespace server {
namespace {

// WAL frames (64 KiB pages) after a commit that wake the checkpointer:
// SQLite's own default, 64 MB.
constexpr int wakeFrames = 1000;
// Frames past which the writer copies the rest itself whenever the
// checkpointer is between passes (about 128 MB): a writer that keeps
// committing never lets the passes catch up, and only a WAL copied to its
// end starts over from its beginning at the next transaction.
constexpr int restartFrames = 2000;
// Frames beyond which the writer checkpoints too, waiting for the
// checkpointer to finish: the WAL never passes about 512 MB.
constexpr int stallFrames = 8000;

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* db) : db(db) {
    sqlite3_wal_autocheckpoint(db, 0);
    thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wanted.notify_one();
    thread.join();
}

void WalCheckpointer::Watch(sqlite3* writer) { sqlite3_wal_hook(writer, &OnCommit, this); }

int WalCheckpointer::OnCommit(void* self, sqlite3* writer, const char* name, int frames) {
    auto& checkpointer = *static_cast<WalCheckpointer*>(self);
    if (frames >= stallFrames) {
        sqlite3_wal_checkpoint_v2(writer, name, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    } else if (frames >= restartFrames &&
               sqlite3_wal_checkpoint_v2(writer, name, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                         nullptr) == SQLITE_OK) {
        // Copied the frames since the checkpointer's last pass (25 to 100 ms); busy while a
        // pass runs, when the next commit tries again.
    } else if (frames >= wakeFrames) {
        {
            std::lock_guard lock(checkpointer.mutex);
            checkpointer.due = true;
        }
        checkpointer.wanted.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wanted.wait(lock, [this] { return due || stopping; });
        if (stopping) return;
        due = false;
        lock.unlock();
        // Passive: copies what no reader still needs, never blocking the writer or the readers.
        int result =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (result != SQLITE_OK && result != SQLITE_BUSY)
            LogEvent("warning", std::string("WAL checkpoint: ") + sqlite3_errmsg(db));
        lock.lock();
    }
}

}  // namespace server
