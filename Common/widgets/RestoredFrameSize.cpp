/*
 * Records a restored frame's size, then returns it once when the outer size changes but the inside
 * stays the same.
 */
#include "widgets/RestoredFrameSize.h"

void RestoredFrameSize::Begin(const wxSize& size, const wxSize& client)
{
    m_size = size;
    m_client = client;
}

wxSize RestoredFrameSize::Resized(const wxSize& size, const wxSize& client, bool maximised)
{
    if (!Watching() || size == m_size)
        return wxDefaultSize;
    const wxSize again = m_size;
    // Cleared before the checks, so watching ends at the first differing size whether or not it is
    // returned.
    m_size = wxDefaultSize;
    // The user's (or the window manager's) own size: kept.
    if (maximised || client != m_client)
        return wxDefaultSize;
    return again;
}
