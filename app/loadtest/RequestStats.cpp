/*
 * Sorts ended requests into loads and saves and formats their counts, rates and latencies. Add
 * books each request twice, in the current second's window and in the run's; SecondLine prints the
 * first and clears it, while Summary and Errors read the second. There is no locking here, so
 * threads share the figures through SharedRequestStats.
 */
#include "app/loadtest/RequestStats.h"

#include <algorithm>
#include <cstdio>

namespace loadtest {

namespace {
// Takes a copy because nth_element reorders what it works on.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    // Rounds down to an index: with 10 values, 0.5 gives index 4, 0.99 gives 8 and 1 gives 9, the
    // maximum.
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<size_t>(at)];
}
}  // namespace

void RequestStats::Add(const Controller::FakeRequestEnd& end) {
    Kind& kind = end.kind == Controller::FakeRequestEnd::Kind::Load ? load_ : save_;
    // A load's 404 is counted apart from errors, so it does not affect Errors; a save's 404 gets
    // no such exception.
    const bool none = end.kind == Controller::FakeRequestEnd::Kind::Load && end.status == 404;
    for (Window* window : {&kind.second, &kind.run}) {
        ++window->requests;
        if (none) {
            ++window->none;
        } else if (!end.success) {
            ++window->errors;
            ++window->errorStatuses[end.status];
        }
        window->latencies.push_back(end.wallSeconds);
    }
}

size_t RequestStats::Errors() const { return load_.run.errors + save_.run.errors; }

std::string RequestStats::Describe(const char* name, const Window& window, double seconds,
                                   bool withTotals) {
    char text[200];
    const double rate = seconds > 0 ? static_cast<double>(window.requests) / seconds : 0;
    if (withTotals) {
        std::snprintf(text, sizeof text,
                      "%s %zu (%.1f/s) errors %zu none %zu p50 %.1fms p99 %.1fms max %.1fms", name,
                      window.requests, rate, window.errors, window.none,
                      1000 * Percentile(window.latencies, 0.5),
                      1000 * Percentile(window.latencies, 0.99),
                      1000 * Percentile(window.latencies, 1));
        // The statuses go into a string, not the fixed buffer, since their number varies; an entry
        // reads " HTTP 503: 4" or " no answer: 2".
        std::string line = text;
        for (auto [status, count] : window.errorStatuses) {
            line += (status ? " HTTP " + std::to_string(status) : std::string(" no answer")) +
                    ": " + std::to_string(count);
        }
        return line;
    } else {
        std::snprintf(text, sizeof text, "%s %.0f/s err %zu none %zu p50 %.1fms p99 %.1fms", name,
                      rate, window.errors, window.none, 1000 * Percentile(window.latencies, 0.5),
                      1000 * Percentile(window.latencies, 0.99));
    }
    return text;
}

std::string RequestStats::SecondLine(double seconds) {
    std::string line = Describe("load", load_.second, seconds, false) + " | " +
                       Describe("save", save_.second, seconds, false);
    // Cleared only after the line is built, so the next call starts from zero; the run's windows
    // stay untouched.
    load_.second = {};
    save_.second = {};
    return line;
}

std::string RequestStats::Summary(double seconds) const {
    return Describe("load", load_.run, seconds, true) + "\n" +
           Describe("save", save_.run, seconds, true);
}

}  // namespace loadtest
