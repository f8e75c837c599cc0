/*
 * Links a text field to a double. TransferToWindow writes the number formatted at m_precision, and
 * TransferFromWindow reads it back through FieldNumberText, refusing text that does not read.
 * m_agreed and m_agreedValue remember the last number both sides held, so a refused text stays in
 * the field while the value is unchanged.
 */
#include "widgets/NumberFieldValidator.h"

#include <wx/textctrl.h>

NumberFieldValidator::NumberFieldValidator(double* value, int precision) : m_value(value), m_precision(precision) {}

NumberFieldValidator::NumberFieldValidator(const NumberFieldValidator& other)
    : wxValidator(), m_value(other.m_value), m_precision(other.m_precision), m_agreed(other.m_agreed),
      m_agreedValue(other.m_agreedValue)
{
    // Copy takes the base validator's window and settings; the fields above are this class's own.
    Copy(other);
}

wxObject* NumberFieldValidator::Clone() const
{
    return new NumberFieldValidator(*this);
}

bool NumberFieldValidator::Validate(wxWindow*)
{
    // Always true: text that does not read is refused in TransferFromWindow instead.
    return true;
}

wxTextCtrl* NumberFieldValidator::Field() const
{
    return wxDynamicCast(GetWindow(), wxTextCtrl);
}

FieldNumberText::Reading NumberFieldValidator::Read() const
{
    wxTextCtrl* field = Field();
    return FieldNumberText::Read(field ? field->GetValue() : wxString(), m_precision);
}

bool NumberFieldValidator::TransferToWindow()
{
    wxTextCtrl* field = Field();
    if (!field || !m_value)
        return false;
    // Overwritten, a refused text would vanish behind the old number, out of sight.
    if (!Read() && m_agreed && *m_value == m_agreedValue)
        return true;
    field->ChangeValue(FieldNumberText::Format(*m_value, m_precision));
    m_agreed = true;
    m_agreedValue = *m_value;
    return true;
}

bool NumberFieldValidator::TransferFromWindow()
{
    if (!Field() || !m_value)
        return false;
    const FieldNumberText::Reading reading = Read();
    if (!reading)
        return false;
    *m_value = reading.Value;
    m_agreed = true;
    m_agreedValue = reading.Value;
    return true;
}
