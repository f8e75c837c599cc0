// Moving values between controls and the members their validators are bound to, over a
// whole window. The toolkit's own transfer stops at the first validator that fails, so
// one empty number field would leave the members of every later field stale, and the
// next transfer back would overwrite what the user typed there. These visit every
// validator of every descendant (top-level children, such as dialogs, excepted); a
// failing validator leaves only its own member, or control, as it was.
// Thread safety: main thread only (windows).
#pragma once

#include <vector>

class wxWindow;

// What a whole-window transfer did: true when every validator succeeded; otherwise the
// windows whose validator failed, in the order visited.
struct ValidatorTransferResult {
    std::vector<wxWindow*> Failed;

    explicit operator bool() const { return Failed.empty(); }
};

// Every member into its control.
ValidatorTransferResult TransferAllToWindow(wxWindow& window);
// Every control into its member.
ValidatorTransferResult TransferAllFromWindow(wxWindow& window);
