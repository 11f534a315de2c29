#pragma once

// How the wizard ends on SIGTERM, SIGHUP or SIGINT (a logout, a shutdown,
// Ctrl+C): the signal only wakes the event loop, which then saves the pass's
// draft with what is on screen, removes the preview folder and any temporary
// file, and ends the program with the signal. Signals that were ignored when
// the program started (nohup) stay ignored.

#include <functional>

class QObject;

namespace mirevo::ending {

// Takes the signals; call once, before the QApplication exists or after.
void take_signals();

// Starts listening in the event loop of `owner`'s thread (the GUI thread);
// with the application as `owner`, a session manager's request to save before
// a logout says the last words as well.
void listen(QObject* owner);

// What to do before the program ends: the running pass saves its draft.
// An empty function for nothing.
void set_last_words(std::function<void()> words);

// Ends the program as signal `signal_number` would, after the last words
// and the cleanup; what the listener runs, here for tests.
[[noreturn]] void end_now(int signal_number);

}  // namespace mirevo::ending
