// A pseudo-terminal planted under a file's name, for the tests of readers that must never make
// a terminal the process's own. The call under test runs in a child that starts a session of its
// own, without a terminal, as a service's host does; afterwards the child looks whether it has
// one. While the child runs, the test keeps giving the terminal an end of file, so that a reader
// that reads from it returns instead of waiting for input.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace prntest {

// 1 when the call made the terminal linked at `link` the child's own, 0 when not, -1 when the
// test cannot set this up here (no pseudo-terminals, the name is taken).
template <class Call>
int TakesATerminal(const std::string& link, Call&& call) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    const char* terminal = ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    if (terminal == nullptr || ::symlink(terminal, link.c_str()) != 0) {
        ::close(master);
        return -1;
    }
    // Whole lines, so that ^D is an end of file, and no echo to fill the other end.
    struct termios mode;
    if (::tcgetattr(master, &mode) == 0) {
        mode.c_lflag |= ICANON;
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(master, TCSANOW, &mode);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setsid() < 0) ::_exit(2);
        call();
        const int own = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::_exit(own >= 0 ? 1 : 0);
    }
    int status = 0;
    bool waited = false;
    const int flags = ::fcntl(master, F_GETFL);
    if (flags != -1) ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    while (child > 0) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            waited = true;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        const char eof = '\x04';
        [[maybe_unused]] const ssize_t given = ::write(master, &eof, 1);
        char drain[256];
        while (::read(master, drain, sizeof drain) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(master);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return WEXITSTATUS(status);
}

}  // namespace prntest
