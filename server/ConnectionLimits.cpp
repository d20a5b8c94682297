/*
 * Counts open connections in all and per address under one mutex; an admission adds one to both
 * counts, and Leave for the same address takes it back.
 */
#include "server/ConnectionLimits.h"

namespace server {

ConnectionLimits::Verdict ConnectionLimits::Admit(const std::string& address) {
    std::lock_guard lock(mutex);
    if (open >= maxConnections) return Verdict::ServerFull;
    std::size_t& fromAddress = perAddress[address];
    if (fromAddress >= maxPerAddress) return Verdict::AddressFull;
    ++fromAddress;
    ++open;
    return Verdict::Admitted;
}

void ConnectionLimits::Leave(const std::string& address) {
    std::lock_guard lock(mutex);
    --open;
    auto entry = perAddress.find(address);
    // Erased at zero, or the map would keep an entry for every past address.
    if (entry != perAddress.end() && --entry->second == 0) perAddress.erase(entry);
}

}  // namespace server
