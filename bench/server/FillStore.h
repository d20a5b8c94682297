#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Makes the store that `database` names (a SQLite file or a PostgreSQL URI,
// as --db takes them) hold `count` challenges of one track and group, with
// short bodies, so that a pick's look-ups are what a benchmark measures. A
// store that already holds exactly that many is left as it is (a filled file
// serves every run); any other non-empty group is an error. A million
// challenges take seconds: SQLite through the store's own SaveAll in large
// transactions, PostgreSQL by COPY of rows laid out as the store lays them.
void FillStore(const std::string& database, std::int64_t count, const std::string& trackId,
               int vehiclePowerGroup);

// The download body after the id that every filled challenge has.
inline constexpr const char* kFilledBodyAfterId =
    "~3~4~2~1~Paint_Red~Paint_White~Rim_Chrome~AAEAAAD/////~181.5~False~Racer";

}  // namespace bench
