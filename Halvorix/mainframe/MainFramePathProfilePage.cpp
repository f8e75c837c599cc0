// The main window's Path Profile page, page 2 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreatePathProfilePage(wxNotebook* parent)
{
    return NewPage(parent);
}
