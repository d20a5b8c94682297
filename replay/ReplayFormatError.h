#pragma once

#include <stdexcept>
#include <string>

// A replay array text that is not the exact encoding of an array of the kind
// asked for. Raised by every decoder of this library; nothing else it throws
// comes from bad input.
class ReplayFormatError : public std::runtime_error {
  public:
    explicit ReplayFormatError(const std::string& what)
        : std::runtime_error("replay array text: " + what) {}
};
