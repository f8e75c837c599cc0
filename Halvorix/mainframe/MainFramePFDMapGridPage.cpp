// The main window's PFD Map Grid page, page 5 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreatePFDMapGridPage(wxNotebook* parent)
{
    return NewPage(parent);
}
