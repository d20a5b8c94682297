#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace server {

// Copies a SQLite WAL back into its database on a thread of its own, so that
// the writer's commits never wait for a checkpoint: one every 64 MB of WAL,
// about 130 full races, took it 0.1 to 0.6 s of copying and two fsyncs,
// during which no upload was answered. Past 128 MB the writer copies what
// the last pass left, so that the WAL starts over; should the thread fall
// far behind, the writer waits for it, so the WAL stays bounded.
class WalCheckpointer {
  public:
    // Checkpoints through `db`, a connection of its own to the database,
    // kept open by the caller until this is destroyed.
    explicit WalCheckpointer(sqlite3* db);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Has the commits of connection `db` wake this one instead of
    // checkpointing on their own thread.
    void Watch(sqlite3* db);

  private:
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);
    void Run();

    sqlite3* db;
    std::mutex mutex;
    std::condition_variable wanted;
    bool due = false, stopping = false;
    std::thread thread;
};

}  // namespace server
