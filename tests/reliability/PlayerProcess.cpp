/*
 * Runs the player as a child process, with pipes on its standard input and output and its standard
 * error in a file. Script text goes in through send and lines come back through readLine. wait and
 * kill both collect the child through reap, which stores the result in end_. A player that reads
 * to the end of its input needs endInput before wait, or wait blocks.
 */
#include "tests/reliability/PlayerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace hx::reliability {

PlayerProcess::PlayerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errorOutput) {
    // A player that died must not take the test with it when the test writes to its pipe.
    std::signal(SIGPIPE, SIG_IGN);
    // Everything the child needs is built before the fork: after it, only exec-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string errorPath = errorOutput.string();
    std::array<int, 2> toPlayer{};
    std::array<int, 2> fromPlayer{};
    // Close-on-exec drops the child's originals at execv and leaves the dup2 copies. If the child
    // kept the write end of its own input, it would never see end of file there.
    if (::pipe2(toPlayer.data(), O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(fromPlayer.data(), O_CLOEXEC) != 0) {
        ::close(toPlayer[0]);
        ::close(toPlayer[1]);
        return;
    }

    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toPlayer[0], STDIN_FILENO);
        ::dup2(fromPlayer[1], STDOUT_FILENO);
        const int descriptor = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor >= 0) {
            ::dup2(descriptor, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toPlayer[0]);
    ::close(fromPlayer[1]);
    input_ = toPlayer[1];
    output_ = fromPlayer[0];
}

PlayerProcess::~PlayerProcess() {
    kill();
    closeInput();
    if (output_ >= 0) {
        ::close(output_);
    }
}

// A write may take only part of the text, so the loop resumes at the first byte not yet taken.
bool PlayerProcess::send(const std::string& lines) {
    std::size_t written = 0;
    while (input_ >= 0 && written < lines.size()) {
        const ssize_t count = ::write(input_, lines.data() + written, lines.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return input_ >= 0;
}

void PlayerProcess::endInput() {
    closeInput();
}

void PlayerProcess::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

// One read may bring several lines or part of one: after "a\nb" this returns "a" and pending_
// keeps "b". An unfinished last line is not returned.
std::optional<std::string> PlayerProcess::readLine() {
    std::array<char, 4096> buffer{};
    std::size_t end = pending_.find('\n');
    while (end == std::string::npos && output_ >= 0) {
        const ssize_t count = ::read(output_, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer.data(), static_cast<std::size_t>(count));
        end = pending_.find('\n');
    }
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

// Once collected, the child's pid may be reused, so a stored end is returned without another
// waitpid.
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

PlayerEnd PlayerProcess::wait() {
    return reap(true).value_or(PlayerEnd{true, 0});
}

// True only when this SIGKILL ended the player. One that exits just before the signal stays
// uncollected, so its pid is still its own and reap reports the real exit.
bool PlayerProcess::kill() {
    if (pid_ <= 0 || reap(false)) {
        return false;
    }
    ::kill(pid_, SIGKILL);
    const std::optional<PlayerEnd> end = reap(true);
    return end && end->signalled && end->code == SIGKILL;
}

}  // namespace hx::reliability
