#include "maps/KMLStyleList.h"

KMLStyleList::~KMLStyleList() = default;

void KMLStyleList::AddStyle(const KMLStyle& style)
{
    m_firstOfId.emplace(style.id.ToStdWstring(), size());
    push_back(style);
}

void KMLStyleList::Clear()
{
    clear();
    m_firstOfId.clear();
}

KMLStyleList::FindResult KMLStyleList::FindStyle(const wxString& id, KMLStyle& style) const
{
    std::wstring key = id.ToStdWstring();
    // Each step moves to the first style of another id; more steps than styles means an
    // id came round again, so the targets form a loop.
    for (size_t steps = 0; steps <= size(); ++steps) {
        const auto found = m_firstOfId.find(key);
        if (found == m_firstOfId.end())
            return FindResult::Missing;
        style = (*this)[found->second];
        if (style.target.empty())
            return FindResult::Found;
        key = style.target.ToStdWstring();
    }
    return FindResult::Loop;
}
