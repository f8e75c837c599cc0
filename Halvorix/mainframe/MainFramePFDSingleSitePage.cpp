// The main window's PFD Single Site page, page 4 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreatePFDSingleSitePage(wxNotebook* parent)
{
    return NewPage(parent);
}
