// A program under test, started in its own folder with extra environment variables. The
// destructor kills and reaps it if it still runs, so a failed test leaves no process behind.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Variables set for the program; an empty value removes the variable instead.
using Environment = std::vector<std::pair<std::string, std::string>>;

class ChildProcess {
  public:
    // Starts `path` with its own folder as working directory (where the game finds its files),
    // as the user `uid` when one is given (the test must then run as root), with its standard
    // error into `errorFile` when one is named.
    ChildProcess(const std::string& path, const Environment& extra = {},
                 std::optional<uid_t> uid = std::nullopt, const std::string& errorFile = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // The exit code once the process has ended within `limit`; -N when signal N ended it;
    // nothing when it still runs.
    std::optional<int> WaitExit(std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The path in the environment variable `name`; the test fails when it is not set.
std::string ProgramPath(const char* name);

}  // namespace e2e
