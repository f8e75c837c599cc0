// The main window's Data Map Grid page, page 3 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreateDataMapGridPage(wxNotebook* parent)
{
    return NewPage(parent);
}
