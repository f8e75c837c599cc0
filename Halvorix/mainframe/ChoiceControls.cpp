/*
 * Holds rules tying controls to bool members and groups tying radio buttons to int members,
 * keeping the members' addresses, so they must stay alive while this object is used. Register
 * first; EnableControls and SelectRadios then read the current values, and Choose writes one back.
 */
#include "mainframe/ChoiceControls.h"

#include <wx/radiobut.h>

#include <algorithm>
#include <utility>

void ChoiceControls::AddEnableRule(const bool& condition, bool enabledWhen, std::vector<wxWindow*> controls)
{
    // The address is stored, not the value, so later changes to condition are seen by
    // EnableControls.
    EnableRules.push_back({&condition, enabledWhen, std::move(controls)});
}

void ChoiceControls::AddRadioGroup(int& member, std::vector<wxRadioButton*> buttons, int fallback)
{
    RadioGroups.push_back({&member, std::move(buttons), fallback});
}

void ChoiceControls::EnableControls() const
{
    for (const EnableRule& rule : EnableRules) {
        // With enabledWhen false, the controls are enabled while condition is false.
        const bool enable = *rule.Condition == rule.EnabledWhen;
        for (wxWindow* control : rule.Controls)
            control->Enable(enable);
    }
}

void ChoiceControls::Choose(wxWindowID id) const
{
    for (const RadioGroup& group : RadioGroups) {
        const auto found = std::find_if(group.Buttons.begin(), group.Buttons.end(),
                                        [id](const wxRadioButton* button) { return button->GetId() == id; });
        // An id found in several groups sets the member of each.
        if (found != group.Buttons.end())
            *group.Member = static_cast<int>(found - group.Buttons.begin());
    }
}

void ChoiceControls::SelectRadios() const
{
    // A value outside a group (only an edited preferences file gives one) selects the
    // group's fallback.
    for (const RadioGroup& group : RadioGroups) {
        const int value = *group.Member;
        const bool known = value >= 0 && value < static_cast<int>(group.Buttons.size());
        // For example, a value of 3 in a group of three buttons selects buttons[Fallback].
        group.Buttons[known ? value : group.Fallback]->SetValue(true);
    }
}
