#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace e2e {

ChildProcess::ChildProcess(const std::string& path, const Environment& extra,
                           std::optional<uid_t> uid, const std::string& errorFile) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    pid_ = ::fork();
    if (pid_ == 0) {
        // Also when the test itself is killed (a time-out), its program must not linger.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const auto& [name, value] : extra)
            value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
        if (!errorFile.empty()) {
            const int fd =
                ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(124);
        }
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0))
            ::_exit(125);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    EXPECT_GT(pid_, 0) << "fork failed";
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool ChildProcess::Running() {
    return !WaitExit(std::chrono::milliseconds(0)).has_value();
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_ && pid_ > 0) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

std::string ProgramPath(const char* name) {
    const char* value = std::getenv(name);
    EXPECT_TRUE(value && *value) << name << " must name the program under test";
    return value ? value : "";
}

}  // namespace e2e
