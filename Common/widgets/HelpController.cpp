#include "widgets/HelpController.h"

#include "base/vowxFileCommon.h"

#include <wx/filename.h>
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
    return m_file.empty() ? wxString() : m_file + ".chm";
}

bool HelpController::DisplaySection(int section)
{
    if (m_viewer)
        return m_viewer->DisplaySection(section);
    return section == -1 ? ReportUnavailable() : false;
}

bool HelpController::DisplayContents()
{
    if (m_viewer)
        return m_viewer->DisplayContents();
    return ReportUnavailable();
}

bool HelpController::Quit()
{
    return m_viewer ? m_viewer->Quit() : true;
}

bool HelpController::ReportUnavailable() const
{
    const wxString file = GetHelpFile();
    if (!wxFileName::FileExists(file))
        voFileCommon::FileNotFoundMessage(file);
    else
        wxLogError("The help file cannot be shown on this system:\n%s", file);
    return false;
}
