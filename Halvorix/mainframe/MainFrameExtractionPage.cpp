// The main window's Extraction page, page 1 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreateExtractionPage(wxNotebook* parent)
{
    return NewPage(parent);
}
