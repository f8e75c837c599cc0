// Esc and F1 in each of the small dialogs, pressed on the keyboard while the dialog runs
// modally: Esc closes it as Cancel, F1 asks the parent window for context help.
#include "widgets/DialogKeys.h"

#include "widgets/AMGEntryDlg.h"
#include "widgets/CitySelectDlg.h"
#include "DialogDriving.h"
#include "assignments/EmissionDialog.h"
#include "maps/MapList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

using TestSupport::PumpEvents;

namespace {

// A name for the trace and a factory that makes a new dialog of that kind under the given parent,
// which may be nullptr.
struct DialogKind {
    const char* name;
    std::function<std::unique_ptr<wxDialog>(wxWindow* parent)> make;
};

// A function-local static, so the map list handed to the location chooser by pointer outlives
// every dialog made from it.
const MapList& EmptyMap()
{
    static const MapList map;
    return map;
}

const DialogKind Kinds[] = {
    {"location chooser",
     [](wxWindow* parent) {
         auto dialog = std::make_unique<CitySelectDlg>(parent, wxID_ANY, "Select City:");
         dialog->SetMapList(&EmptyMap());
         return std::unique_ptr<wxDialog>(std::move(dialog));
     }},
    {"AMG entry",
     [](wxWindow* parent) {
         return std::unique_ptr<wxDialog>(std::make_unique<AMGEntryDlg>(parent, wxID_ANY, "Enter AMG Coordinates"));
     }},
    {"emission decoder",
     [](wxWindow* parent) {
         return std::unique_ptr<wxDialog>(
             std::make_unique<EmissionDialog>(parent, wxID_ANY, "Decipher ITUR Emission Code"));
     }},
};

} // namespace

// The script runs from a timer while ShowModal runs: it points at the dialog so the keyboard
// follows, presses F1, waits until the frame has counted one help command, then presses Esc;
// wxID_CANCEL shows that Esc acted as Cancel.
TEST(DialogKeys, F1AsksTheParentForHelpAndEscCancels)
{
    auto* main = new DialogDriving::HelpCountingFrame;
    main->Show();
    for (const DialogKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // One frame serves all three kinds, so its count starts again from 0 for each.
        main->HelpRequests = 0;
        std::unique_ptr<wxDialog> dialog = kind.make(main);
        DialogDriving::ModalScript script(*dialog, {
            [&] {
                DialogDriving::PointAt(dialog.get());
                DialogDriving::Press(WXK_F1);
                return true;
            },
            [&] { return main->HelpRequests == 1; },
            [&] {
                DialogDriving::Press(WXK_ESCAPE);
                return true;
            },
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(script.Finished());
        // Lets a late or repeated help command arrive, so that a second one would be counted.
        PumpEvents();
        EXPECT_EQ(main->HelpRequests, 1);
    }
    main->Destroy();
    PumpEvents();
}

// The dialog has no parent; the shown bystander frame must receive no help command from F1.
TEST(DialogKeys, F1WithoutAParentDoesNothing)
{
    auto* bystander = new DialogDriving::HelpCountingFrame;
    bystander->Show();
    for (const DialogKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<wxDialog> dialog = kind.make(nullptr);
        DialogDriving::ModalScript script(*dialog, {
            [&] {
                DialogDriving::PointAt(dialog.get());
                DialogDriving::Press(WXK_F1);
                // Gives any misrouted help command time to arrive before Esc ends the dialog.
                PumpEvents(100);
                return true;
            },
            [&] {
                DialogDriving::Press(WXK_ESCAPE);
                return true;
            },
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(script.Finished());
    }
    PumpEvents();
    EXPECT_EQ(bystander->HelpRequests, 0);
    bystander->Destroy();
    PumpEvents();
}
