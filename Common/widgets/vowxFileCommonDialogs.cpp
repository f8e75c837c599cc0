// The choosers and the overwrite-or-rename prompt of voFileCommon: the part of the class
// that shows windows.
#include "base/vowxFileCommon.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

namespace {

bool HasFolderPart(const wxString& path)
{
    return path.find(wxFileName::GetPathSeparator()) != wxString::npos;
}

// The name a chooser proposes: the toolkit's dialogs take a name, not a path, as their
// default file.
wxString ProposedName(const wxString& file)
{
    return HasFolderPart(file) ? voFileCommon::GetFileNamePart(file) : file;
}

void SetWorkingFolder(const wxString& folder)
{
    // A folder that has gone is not worth a message: the chooser still starts elsewhere.
    wxLogNull quiet;
    wxSetWorkingDirectory(folder);
}

// Keeps the name a save chooser shows in step with the file type chosen in it. GTK's
// chooser leaves the name as it stands when another type is picked ("map.maplist" stays
// after KML is chosen, and the file is then written as "map.kml"), and it tells the
// toolkit nothing of the change: so the type is looked at while the chooser is up, and a
// new one gives the name its extension (voFileCommon::WithTypeExtension). The Windows
// chooser does this itself; there the type seen here never changes.
class NameFollowsType : public wxTimer {
public:
    NameFollowsType(wxFileDialog& dialog, const wxString& wildcard)
        : m_dialog(dialog)
        , m_wildcard(wildcard)
        , m_type(dialog.GetFilterIndex())
    {
        Start(LookMs);
    }

    void Notify() override
    {
        const int type = m_dialog.GetFilterIndex();
        if (type == m_type)
            return;
        m_type = type;
        const wxString name = m_dialog.GetFilename();
        const wxString named = voFileCommon::WithTypeExtension(name, m_wildcard, type);
        if (named != name)
            m_dialog.SetFilename(named);
    }

private:
    // Often enough that the name has changed by the time the user looks at it.
    static constexpr int LookMs = 100;

    wxFileDialog& m_dialog;
    wxString m_wildcard;
    int m_type;
};

} // namespace

int voFileCommon::ChooseInFile(wxWindow* parent, wxString& folder, wxString& file, wxString& extension,
                               const wxString& wildcard, const wxString& title)
{
    extension = "";
    const wxString caption = title.empty() ? wxString("Select Input File...") : title;
    if (!folder.empty())
        SetWorkingFolder(folder);
    const wxString filePath = GetPathPart(file);
    const wxString start = GetExistingFolder(filePath.empty() ? folder : filePath);

    wxFileDialog dialog(parent, caption, start, ProposedName(file), OfferedTypes(wildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    const int result = dialog.ShowModal();
    if (result != wxID_OK) {
        file = "";
        return result;
    }
    file = dialog.GetPath();
    if (file.empty())
        return wxID_CANCEL;
    extension = GetExtension(file).Lower();
    // Not the chooser's folder: GTK keeps the one it showed when a path was typed.
    folder = wxFileName(file).GetPath();
    return wxID_OK;
}

int voFileCommon::ChooseOutFile(wxWindow* parent, wxString& folder, wxString& file, wxString& extension,
                                const wxString& wildcardGiven, const wxString& title)
{
    const wxString wildcard = OfferedTypes(wildcardGiven);
    wxString proposed = file.empty() ? wxString() : ProposedName(file);
    const wxString caption = title.empty() ? wxString("Select Output File Name...") : title;
    const wxString start = GetExistingFolder(folder);
    SetWorkingFolder(start);
#ifdef __WINDOWS__
    // The Windows chooser lists every file for "*"; GTK would show it as a name.
    if (proposed.empty())
        proposed = "*";
#endif

    // The toolkit's own overwrite prompt is not used: ours also offers RENAME.
    wxFileDialog dialog(parent, caption, start, proposed, wildcard, wxFD_SAVE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    // The chooser starts with the type of the proposed name, which keeping the name keeps.
    const int proposedType = TypeIndexOf(proposed, wildcard);
    if (proposedType >= 0)
        dialog.SetFilterIndex(proposedType);
    const NameFollowsType follower(dialog, wildcard);
    int result = wxID_CANCEL;
    int answer = wxID_NONE;
    do {
        answer = wxID_NONE;
        result = dialog.ShowModal();
        if (result != wxID_OK)
            break;
        file = dialog.GetPath();
        if (file.empty()) {
            extension = "";
            result = wxID_CANCEL;
            break;
        }
        // GTK's chooser gives the name as it stands: the proposal left as it was takes the
        // chosen type's extension, a typed name keeps the extension of an offered type.
        const wxString chosen = ChosenFileName(file, proposed, wildcard, dialog.GetFilterIndex());
        if (chosen.empty()) {
            // ".kml" became ".kml.kml". Told before the chooser opens again for a name.
            wxLogError("%s", NoStemText(file));
            wxLog::FlushActive();
            answer = wxID_NO;
            continue;
        }
        file = chosen;
        extension = GetExtension(file).Lower();
        wxFileName target(file);
        // The folder before the question: OVERWRITE was asked of a file in a folder that
        // may not be written, and the answer then refused. The file itself after it: RENAME
        // still writes beside a file that may not be written.
        if (!CanWriteInFolder(target)) {
            result = wxID_CANCEL;
            break;
        }
        if (target.FileExists()) {
            answer = AskOverwrite(parent, file);
            if (answer == wxID_NO)
                continue;
            if (answer == wxID_DUPLICATE) {
                if (!NumberedFileName(target, WildcardExtensionOf(target.GetFullName(), wildcard))) {
                    wxLogError("%s", wxString::Format("Error saving to duplicate file name:\n%s", target.GetFullPath()));
                    file = "";
                    result = wxID_CANCEL;
                    break;
                }
                file = target.GetFullPath();
            }
        }
        if (!CanWriteFile(target)) {
            result = wxID_CANCEL;
            break;
        }
        folder = target.GetPath();
    } while (answer == wxID_NO);
    return result;
}

int voFileCommon::ChooseDirectory(wxWindow* parent, wxString& folder, const wxString& title, bool mustExist)
{
    const wxString start = wxFileName::DirExists(folder) ? folder : GetDocumentsFolder();
    long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;
    if (mustExist)
        style |= wxDD_DIR_MUST_EXIST;
    wxDirDialog dialog(parent, title, start, style, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    const int result = dialog.ShowModal();
    if (result == wxID_OK)
        folder = dialog.GetPath();
    return result;
}

int voFileCommon::AskOverwrite(wxWindow* parent, const wxString& fileName)
{
    wxString message = "File already exists";
    message += fileName.empty() ? wxString("!") : ":\n\n" + fileName;
    message += "\n\nDo you want to Overwrite the file?\n";
    message += "\nSelect RENAME to save new files as numbered versions.\n";
    wxMessageDialog dialog(parent, message, "Warning", wxYES_NO | wxHELP | wxICON_EXCLAMATION);
    dialog.SetYesNoLabels("OVERWRITE", "Don't Save");
    dialog.SetHelpLabel("RENAME");
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return wxID_YES;
    case wxID_HELP:
        return wxID_DUPLICATE;
    default:
        // Closing the prompt saves nothing.
        return wxID_NO;
    }
}
