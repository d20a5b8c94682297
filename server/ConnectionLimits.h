#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// How many connections may be open at once, in all and from one address, so
// that idle connections of a stranger can neither exhaust the descriptors
// nor crowd out other players. Safe from any thread.
class ConnectionLimits {
  public:
    // Holds one admitted connection's place until it goes.
    class Ticket {
      public:
        Ticket(ConnectionLimits& limits, std::string address)
            : limits(&limits), address(std::move(address)) {}
        Ticket(Ticket&& other) noexcept : limits(other.limits), address(std::move(other.address)) {
            other.limits = nullptr;
        }
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket() {
            if (limits) limits->Leave(address);
        }

      private:
        ConnectionLimits* limits;
        std::string address;
    };

    enum class Verdict { Admitted, AddressFull, ServerFull };

    ConnectionLimits(std::size_t maxConnections, std::size_t maxPerAddress)
        : maxConnections(maxConnections), maxPerAddress(maxPerAddress) {}

    // Counts a new connection from the address in, unless either cap is reached.
    Verdict Admit(const std::string& address);

  private:
    void Leave(const std::string& address);

    const std::size_t maxConnections, maxPerAddress;
    std::mutex mutex;
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perAddress;
};

}  // namespace server
