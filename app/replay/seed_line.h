// The runner's seed line. An input script may hold one line
//   seed N                       the calendar time the session's random numbers came from
// (N 0 … 4294967295), as a recorded session starts with; the run then starts from that seed
// unless --seed names another. '#' starts a comment.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Takes the seed line out of `script` (it leaves an empty line, so that the other lines keep their
// numbers). False, with `error` naming the line, for a seed line that is malformed or the second.
bool TakeSeedLine(std::string* script, std::optional<uint32_t>* seed, std::string* error);
