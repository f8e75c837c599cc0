// The main window's choice controls: which controls a check box's member enables, and
// which radio buttons choose an int member. The page builders register them here; the
// window enables the controls when a check box changes or it is shown, sets a member from
// the radio button clicked, and selects the buttons from their members (the radio buttons
// carry no validators).
// Thread safety: main thread only.
#pragma once

#include <wx/defs.h>

#include <vector>

class wxRadioButton;
class wxWindow;

class ChoiceControls {
public:
    // The controls enabled while condition equals enabledWhen.
    void AddEnableRule(const bool& condition, bool enabledWhen, std::vector<wxWindow*> controls);
    // The radio buttons that choose member: button i sets i; a value outside selects
    // buttons[fallback].
    void AddRadioGroup(int& member, std::vector<wxRadioButton*> buttons, int fallback = 0);

    // Enables each registered control exactly when its rule's condition holds.
    void EnableControls() const;
    // Sets the member of the group holding the radio button id to that button's index;
    // nothing for a button of no group.
    void Choose(wxWindowID id) const;
    // Selects in each group the button of its member's value, or its fallback.
    void SelectRadios() const;

private:
    struct EnableRule {
        const bool* Condition = nullptr;
        bool EnabledWhen = true;
        std::vector<wxWindow*> Controls;
    };
    struct RadioGroup {
        int* Member = nullptr;
        std::vector<wxRadioButton*> Buttons;
        int Fallback = 0;
    };
    std::vector<EnableRule> EnableRules;
    std::vector<RadioGroup> RadioGroups;
};
