/*
 * Words the error texts for a stopped run: a fixed out-of-memory message, and a message read from
 * a stored exception by rethrowing it and catching it by type.
 */
#include "base/OutOfMemoryText.h"

#include <new>

wxString OutOfMemoryText(const wxString& run, const wxString& file, const wxString& keptLine)
{
    wxString text = "Error - Out of memory: the " + run + " needed more memory than this computer had free and was "
                    "stopped.";
    if (!file.empty())
        text += "\n" + file + keptLine;
    return text;
}

wxString FailureText(const std::exception_ptr& failure, const wxString& run)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        // Out of memory gives an empty text, while every other case names the run.
        return wxString();
    } catch (const std::exception& error) {
        return "Error - The " + run + " failed: " + wxString::FromUTF8(error.what());
    } catch (...) {
        return "Error - The " + run + " failed on an unknown error.";
    }
}
