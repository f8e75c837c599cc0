// The keys every small dialog of the program answers the same way: Esc cancels the
// dialog, F1 asks the parent window for context help (the main window shows the topic of
// the dialog it is running). One home, so the location chooser, the AMG entry and the
// emission decoder cannot drift apart.
// Thread safety: main thread only (windows).
#pragma once

class wxDialog;
class wxKeyEvent;
class wxWindow;

namespace DialogKeys {

// What a dialog does with a key.
enum class Action : int {
    None = 0,        // not ours: the key goes on to the focused control
    Cancel = 1,      // Esc (key code 27): close as Cancel
    ContextHelp = 2, // F1 (key code 340): context help from the parent
};

// The action for a toolkit key code.
Action ActionForKey(int keyCode);

// Queues the context-help command (menu command wxID_HELP_CONTEXT) carrying number to the
// window's parent; nothing without a parent. Queued, so help is shown after the caller's
// own event.
void QueueContextHelp(wxWindow& window, int number);

// The dialogs' character-hook handler. Esc queues a Cancel button event to the dialog;
// F1 queues the context-help command carrying helpNumber (QueueContextHelp); any other
// key is skipped (handled normally).
void OnCharHook(wxDialog& dialog, wxKeyEvent& event, int helpNumber = 0);

} // namespace DialogKeys
