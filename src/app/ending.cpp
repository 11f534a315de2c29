#include "app/ending.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <iterator>

#include "files/temp_file.h"
#include "widgets/previews.h"

namespace mirevo::ending {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The self-pipe: the handler writes the signal's number, the event loop reads it.
int g_pipe[2] = {-1, -1};
bool g_taken[std::size(kEndingSignals)] = {};

std::function<void()>& last_words() {
    static std::function<void()> words;
    return words;
}

// Only async-signal-safe calls.
void wake_the_loop(int signal_number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void take_signals() {
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction current {};
        if (::sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction wake {};
        wake.sa_handler = wake_the_loop;
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = SA_RESTART;
        g_taken[i] = ::sigaction(kEndingSignals[i], &wake, nullptr) == 0;
    }
}

void listen(QObject* owner) {
    // A session manager that asks before a logout gets the draft saved too.
    if (auto* application = qobject_cast<QGuiApplication*>(owner)) {
        QObject::connect(application, &QGuiApplication::commitDataRequest, application,
                         [](QSessionManager&) {
                             if (const std::function<void()> words = last_words()) words();
                         });
    }
    if (g_pipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        unsigned char byte = 0;
        if (::read(g_pipe[0], &byte, 1) == 1) end_now(byte);
    });
}

void set_last_words(std::function<void()> words) {
    last_words() = std::move(words);
}

void end_now(int signal_number) {
    // A second signal while the last words are said ends the program at once.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (g_taken[i]) ::signal(kEndingSignals[i], SIG_DFL);
    }
    if (const std::function<void()> words = last_words()) words();
    widgets::previews::remove_own_folder();
    files::remove_pending_temp_files();
    ::raise(signal_number);
    ::_exit(128 + signal_number);  // a signal that does not end a program still ends this one
}

}  // namespace mirevo::ending
