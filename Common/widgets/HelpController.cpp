/*
 * Stores the help file's base name and, in builds with the Windows HTML help viewer, makes a CHM
 * controller to which every display request goes. Without a viewer the display requests return
 * false and Quit returns true, so callers can ask IsAvailable first and report once.
 */
#include "widgets/HelpController.h"

#include "base/Platform.h"

#include <wx/helpbase.h>
#include <wx/log.h>

#if wxUSE_MS_HTML_HELP
#include <wx/msw/helpchm.h>
#endif

HelpController::HelpController() = default;

HelpController::~HelpController() = default;

bool HelpController::CanShowHelp()
{
#if wxUSE_MS_HTML_HELP
    return true;
#else
    return false;
#endif
}

void HelpController::ReportUnavailable()
{
    wxLogMessage("Help is not available on %s.", Platform::PlatformName());
}

bool HelpController::Initialize(const wxString& file)
{
    m_file = file;
#if wxUSE_MS_HTML_HELP
    m_viewer = std::make_unique<wxCHMHelpController>();
    return m_viewer->Initialize(file);
#else
    return true;
#endif
}

wxString HelpController::GetHelpFile() const
{
    // An empty base name gives an empty path, not a bare ".chm".
    return m_file.empty() ? wxString() : m_file + ".chm";
}

bool HelpController::IsAvailable() const
{
    return m_viewer != nullptr;
}

bool HelpController::DisplaySection(int section)
{
    return m_viewer ? m_viewer->DisplaySection(section) : false;
}

bool HelpController::DisplayContents()
{
    return m_viewer ? m_viewer->DisplayContents() : false;
}

bool HelpController::Quit()
{
    return m_viewer ? m_viewer->Quit() : true;
}
