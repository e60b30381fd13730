#include "tests/reliability/PlayerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace hx::reliability {

PlayerProcess::PlayerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    // Everything the child needs is built before the fork: after it, only exec-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string outputPath = output.string();

    pid_ = ::fork();
    if (pid_ == 0) {
        const int descriptor = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor >= 0) {
            ::dup2(descriptor, STDOUT_FILENO);
            ::dup2(descriptor, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

PlayerProcess::~PlayerProcess() {
    kill();
}

std::optional<PlayerEnd> PlayerProcess::reap(bool block) {
    if (end_ || pid_ <= 0) {
        return end_;
    }
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        end_ = WIFSIGNALED(status) ? PlayerEnd{true, WTERMSIG(status)} : PlayerEnd{false, WEXITSTATUS(status)};
    }
    return end_;
}

std::optional<PlayerEnd> PlayerProcess::waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reap(false) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return end_;
}

bool PlayerProcess::kill() {
    if (pid_ <= 0 || reap(false)) {
        return false;
    }
    ::kill(pid_, SIGKILL);
    const std::optional<PlayerEnd> end = reap(true);
    return end && end->signalled && end->code == SIGKILL;
}

}  // namespace hx::reliability
