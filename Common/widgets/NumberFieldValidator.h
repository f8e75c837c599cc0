// The validator of a number field: binds a text field to a double member. The field takes
// what FieldNumberText reads as a number, and nothing in its place: no key is filtered out
// (a dropped 'e' made "1e9" read as 19), and a text the field cannot hold fails the
// transfer from the window, leaving the member as it was and the text in sight until the
// member itself changes. Values are shown by FieldNumberText::Format.
// Thread safety: main thread only (a window's validator).
#pragma once

#include "base/FieldNumberText.h"

#include <wx/validate.h>

class wxTextCtrl;

class NumberFieldValidator : public wxValidator {
public:
    // value: the member, not owned; precision: the most digits after the point.
    NumberFieldValidator(double* value, int precision);
    NumberFieldValidator(const NumberFieldValidator& other);

    wxObject* Clone() const override;
    // Always true: the page rules say what is wrong with a field.
    bool Validate(wxWindow* parent) override;
    // Shows the member, unless the field holds a text it refused and the member is still
    // the number it held when that text was typed.
    bool TransferToWindow() override;
    // Reads the field into the member; false, with the member unchanged, when the text is
    // not a number the field holds.
    bool TransferFromWindow() override;

    // What the field's text is now.
    FieldNumberText::Reading Read() const;
    int GetPrecision() const { return m_precision; }

private:
    wxTextCtrl* Field() const;

    double* m_value = nullptr;
    int m_precision = 0;
    // The member's value when the field last showed it or read it; none at first.
    bool m_agreed = false;
    double m_agreedValue = 0;
};
