// The main window's Data Sources page, page 0 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreateDataSourcesPage(wxNotebook* parent)
{
    return NewPage(parent);
}
