/*
 * Uses a self-pipe to carry a signal into the event loop. The constructor opens a non-blocking
 * pipe, puts a QSocketNotifier on its read end and installs WriteToPipe for SIGTERM and SIGHUP.
 * Drain empties the pipe and emits Received once for each wake-up, however many signals arrived.
 * The destructor restores the default actions and then closes both ends.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGHUP};

// At file scope because a signal handler receives only the signal number.
int signalPipe[2] = {-1, -1};

void WriteToPipe(int) {
    // write() may change errno under code the signal interrupted, so errno is restored afterwards.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending request: losing this byte is fine.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : HandledSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTerminationSignals::Drain);
    SetHandler(WriteToPipe);
}

TTerminationSignals::~TTerminationSignals() {
    if (!notifier_) {
        return;
    }
    SetHandler(SIG_DFL);
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TTerminationSignals::Drain() {
    char bytes[64];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit Received();
}
