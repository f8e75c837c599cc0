// The twin inputs of the grid pages: the PFD Map Grid page edits its own copies of the
// PFD Single Site page's settings, and the Data Map Grid page its own copy of the PFD Map
// Grid page's box. Leaving one of these pages hands its values to its twins.
#include "mainframe/MainFrame.h"

#include <wx/notebook.h>

void MainFrame::OnPageChange(wxBookCtrlEvent& event)
{
    SetStatus(wxString());
    // Before the first show the controls hold nothing yet.
    if (WasShown)
        TransferDataFromWindow();
    CopyTwinsLeaving(event.GetOldSelection());
    TransferDataToWindow();
    event.Skip();
}

void MainFrame::CopyTwinsLeaving(int page)
{
    switch (page) {
    case PFDSingleSitePageIndex:
        GiveGridPfdParameters();
        SyncRadioControls();
        break;
    case PFDMapGridPageIndex:
        TakeGridPfdParameters();
        GiveDataGridBox();
        SyncRadioControls();
        break;
    case DataMapGridPageIndex:
        TopLat = DataTopLat;
        LeftLon = DataLeftLon;
        BotLat = DataBotLat;
        RightLon = DataRightLon;
        LatStep = DataLatStep;
        LonStep = DataLonStep;
        break;
    default:
        break;
    }
}

void MainFrame::GiveGridPfdParameters()
{
    GridAnt = Ant;
    GridPercent = Percent;
    GridExtra = Extra;
    GridFreq = Freq;
    GridUseExtract = UseExtract;
    GridType = Type;
}

void MainFrame::TakeGridPfdParameters()
{
    Ant = GridAnt;
    Percent = GridPercent;
    Extra = GridExtra;
    Freq = GridFreq;
    UseExtract = GridUseExtract;
    Type = GridType;
}

void MainFrame::GiveDataGridBox()
{
    DataTopLat = TopLat;
    DataLeftLon = LeftLon;
    DataBotLat = BotLat;
    DataRightLon = RightLon;
    DataLatStep = LatStep;
    DataLonStep = LonStep;
}
