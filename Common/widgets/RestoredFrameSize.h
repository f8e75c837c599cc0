// The size a frame was given back from the preferences, kept until the window manager's
// decorations are known. A frame's size includes them, but on X11 they are known only
// once the frame is on screen: the toolkit guesses them from other frames (the main
// window has no resize border, so a smaller frame than the path window's), and when the
// true ones arrive it keeps the inside and grows the frame. A size stored at the close
// thus grew by the difference at every start. Here the frame is sized again once, when
// its outer size changes while its inside stays as it was given: that is the decorations
// arriving, since anything the user does changes the inside.
//
//   RestoredFrameSize restored;
//   frame.SetSize(stored);  restored.Begin(frame.GetSize(), frame.GetClientSize());
//   // in the frame's size handler:
//   const wxSize again = restored.Resized(GetSize(), GetClientSize(), IsMaximized());
//   if (again != wxDefaultSize) SetSize(again);
//
// Thread safety: one thread only.
#pragma once

#include <wx/gdicmn.h>

class RestoredFrameSize {
public:
    // The frame has just been given size, with client as its inside.
    void Begin(const wxSize& size, const wxSize& client);
    // The frame now has size and client: returns the size to give it again, once, or
    // wxDefaultSize for none. Ends when the inside changes or the frame is maximised.
    wxSize Resized(const wxSize& size, const wxSize& client, bool maximised);
    // Whether a restored size is still watched.
    bool Watching() const { return m_size != wxDefaultSize; }

private:
    wxSize m_size = wxDefaultSize;
    wxSize m_client = wxDefaultSize;
};
