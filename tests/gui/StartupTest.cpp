// The real program under the virtual display: it starts with the splash screen, shows
// its main window without any message box although the busy cursor file and the help
// file are missing, and closes cleanly when the window manager asks it to (the close
// box), with the start and end lines in its activity log.
#include "base/AppIdentity.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <set>

using TestSupport::WaitFor;

namespace {

// The program's top-level windows as the X server sees them.
class XWindows {
public:
    XWindows() : m_display(XOpenDisplay(nullptr)) {}
    ~XWindows()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool IsOpen() const { return m_display != nullptr; }

    // Titles of the viewable top-level windows of the process pid.
    std::vector<std::pair<Window, wxString>> Viewable(long pid)
    {
        std::vector<std::pair<Window, wxString>> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (Pid(children[i]) != pid)
                continue;
            found.emplace_back(children[i], Title(children[i]));
        }
        if (children)
            XFree(children);
        return found;
    }

    // What the close box does: the window manager's delete request.
    void RequestClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    long Pid(Window window)
    {
        long pid = -1;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1, False,
                               XA_CARDINAL, &type, &format, &items, &after, &data) == Success && data) {
            if (items == 1)
                pid = long(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }

    wxString Title(Window window)
    {
        wxString title;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &items, &after,
                               &data) == Success && data) {
            title = wxString::FromUTF8(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        return title;
    }

    Display* m_display;
};

class EndWatch : public wxProcess {
public:
    bool ended = false;
    int status = -1;
    void OnTerminate(int, int exitStatus) override
    {
        ended = true;
        status = exitStatus;
    }
};

} // namespace

TEST(Startup, SplashThenMainWindowWithoutMessagesAndACleanClose)
{
    XWindows x;
    ASSERT_TRUE(x.IsOpen());
    TestSupport::TempDir data;
    const wxString program =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../halvorix";
    ASSERT_TRUE(wxFileName::IsFileExecutable(program)) << program;
    ASSERT_FALSE(wxFileName::FileExists(wxFileName(program).GetPath() + "/Halvorix.chm"));

    wxExecuteEnv environment;
    wxGetEnvMap(&environment.env);
    environment.env["XDG_DATA_HOME"] = data.Path();
    auto* watch = new EndWatch;
    watch->Redirect(); // its stderr must not mix with the test's output
    const long pid = wxExecute(program, wxEXEC_ASYNC, watch, &environment);
    ASSERT_GT(pid, 0);

    std::set<wxString> titlesSeen;
    Window mainWindow = 0;
    const bool mainShown = WaitFor(
        [&] {
            for (const auto& [window, title] : x.Viewable(pid)) {
                titlesSeen.insert(title);
                if (title == AppIdentity::AppName)
                    mainWindow = window;
            }
            return mainWindow != 0 || watch->ended;
        },
        30000);
    EXPECT_TRUE(mainShown);
    EXPECT_NE(mainWindow, 0u);
    EXPECT_TRUE(titlesSeen.count("About Halvorix...")) << "the splash screen was not seen";
    for (const wxString& title : titlesSeen) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(title == "Halvorix" || title == "About Halvorix...");
    }

    if (mainWindow != 0) {
        // The splash is gone before the main window shows.
        EXPECT_EQ(x.Viewable(pid).size(), 1u);
        x.RequestClose(mainWindow);
    }
    const bool ended = WaitFor([&] { return watch->ended; }, 30000);
    if (!ended)
        wxProcess::Kill(int(pid), wxSIGKILL);
    ASSERT_TRUE(ended);
    EXPECT_EQ(watch->status, 0);
    delete watch;

    wxString log = wxString::FromUTF8(TestSupport::ReadBytes(data.File("Halvorix/Halvorix.log")));
    log.Replace("\r\n", "\n");
    const wxArrayString lines = wxSplit(log.Trim(), '\n', 0);
    ASSERT_GE(lines.size(), 2u) << log;
    EXPECT_TRUE(lines.front().EndsWith(",\"Halvorix version 2.7- START PROGRAM\"")) << lines.front();
    EXPECT_TRUE(lines.back().EndsWith(",\"Halvorix version 2.7- END PROGRAM\"")) << lines.back();

    // The first start made the preferences file, with the register users download today.
    const std::string preferences = TestSupport::ReadBytes(data.File("Halvorix/Halvorix.ini"));
    EXPECT_EQ(preferences.find("[INIT]\r\n"), 0u) << preferences;
    EXPECT_NE(preferences.find("\r\nDBtype=1\r\n"), std::string::npos) << preferences;
}
