// The main window's Conversion page, page 6 of the notebook.
#include "mainframe/MainFrame.h"

wxPanel* MainFrame::CreateConversionPage(wxNotebook* parent)
{
    return NewPage(parent);
}
