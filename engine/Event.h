#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a connection needs of its event, whatever the event's arguments.
class ListenerTable {
  public:
    virtual ~ListenerTable() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};
}  // namespace detail

// One handler's place in an event. Dropping the connection (or calling
// Disconnect) removes the handler; an event that is gone already leaves
// nothing to remove. Movable, not copyable: one owner per handler.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ListenerTable> table, std::uint64_t id)
        : table_(std::move(table)), id_(id) {}
    Connection(Connection&& other) noexcept
        : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            table_ = std::move(other.table_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the handler from its event; safe to call twice.
    void Disconnect() {
        if (auto table = table_.lock()) table->Remove(id_);
        table_.reset();
    }
    // True while the handler is still wired to a living event.
    bool isConnected() const {
        auto table = table_.lock();
        return table && table->Contains(id_);
    }

  private:
    std::weak_ptr<detail::ListenerTable> table_;
    std::uint64_t id_ = 0;
};

// A list of handlers that an object announces something through (a button's
// click, a timer's end of countdown). Handlers are wired for the event's
// whole life with AddListener, or for as long as a Connection is kept with
// Connect; a component that listens through Component::Listen is
// disconnected when it is destroyed.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Wires a handler for as long as this event lives.
    void AddListener(Handler h) { table_->Add(std::move(h)); }
    // Wires a handler until the returned connection is dropped.
    [[nodiscard]] Connection Connect(Handler h) {
        return Connection(table_, table_->Add(std::move(h)));
    }
    void RemoveAllListeners() { table_->entries.clear(); }
    size_t listenerCount() const { return table_->entries.size(); }

    // Calls every handler wired when the call began, in wiring order; one
    // disconnected meanwhile by another handler is skipped.
    void Invoke(Args... args) const {
        // Kept alive here: a handler may destroy the object that owns this event.
        const std::shared_ptr<Table> table = table_;
        auto snapshot = table->entries;
        for (auto& [id, handler] : snapshot) {
            if (table->Contains(id)) (*handler)(args...);
        }
    }

  private:
    struct Table : detail::ListenerTable {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> entries;
        std::uint64_t nextId = 1;

        std::uint64_t Add(Handler h) {
            entries.emplace_back(nextId, std::make_shared<const Handler>(std::move(h)));
            return nextId++;
        }
        void Remove(std::uint64_t id) override {
            std::erase_if(entries, [id](const auto& e) { return e.first == id; });
        }
        bool Contains(std::uint64_t id) const override {
            return std::any_of(entries.begin(), entries.end(),
                               [id](const auto& e) { return e.first == id; });
        }
    };
    std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

}  // namespace engine
