/*
 * Runs one transfer on every validator below a window, depth first, and collects each child whose
 * transfer returned false instead of stopping at the first failure.
 */
#include "widgets/ValidatorTransfer.h"

#include <wx/validate.h>
#include <wx/window.h>

namespace {

template <class Transfer>
void VisitValidators(wxWindow& window, Transfer transfer, ValidatorTransferResult& result)
{
    for (wxWindow* child : window.GetChildren()) {
        // Skipping here also skips the top-level window's descendants, because the recursion below
        // is never reached for it.
        if (child->IsTopLevel())
            continue;
        if (wxValidator* validator = child->GetValidator()) {
            if (!transfer(*validator))
                result.Failed.push_back(child);
        }
        // The recursion runs after the child's own validator, so a parent's failure is listed
        // before any failure among its children.
        VisitValidators(*child, transfer, result);
    }
}

} // namespace

ValidatorTransferResult TransferAllToWindow(wxWindow& window)
{
    ValidatorTransferResult result;
    VisitValidators(window, [](wxValidator& validator) { return validator.TransferToWindow(); }, result);
    return result;
}

ValidatorTransferResult TransferAllFromWindow(wxWindow& window)
{
    ValidatorTransferResult result;
    VisitValidators(window, [](wxValidator& validator) { return validator.TransferFromWindow(); }, result);
    return result;
}
