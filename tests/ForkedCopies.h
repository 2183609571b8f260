#pragma once
// Copies of the game at once, each in a forked child of the test: for what two players on one
// folder do to the files they share.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvanta::test {

// Runs each copy in a child of its own. A copy calls together() once it has read what it
// needs; none goes past that call before every copy has reached it. Returns each child's exit
// code: 0 when its function returned true, -1 when it did not end by itself.
inline std::vector<int> RunInForkedCopies(
    const std::vector<std::function<bool(const std::function<void()>&)>>& copies) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return std::vector<int>(copies.size(), -1);
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<pid_t> children;
    for (const auto& copy : copies) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const auto together = [&] {
                char c = 'r';
                if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
            };
            const bool done = copy(together);
            std::fflush(nullptr);
            ::_exit(done ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    // A child that fails before it gets there must not keep the others waiting for ever.
    std::size_t arrived = 0;
    pollfd p{ready[0], POLLIN, 0};
    char c;
    while (arrived < copies.size() && ::poll(&p, 1, 60'000) > 0 && ::read(ready[0], &c, 1) == 1) ++arrived;
    const std::string goes(copies.size(), 'g');
    if (::write(go[1], goes.data(), goes.size()) < 0) arrived = 0;
    ::close(go[1]);
    ::close(ready[0]);
    std::vector<int> codes;
    for (const pid_t pid : children) {
        if (arrived < copies.size()) ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

}  // namespace orvanta::test
