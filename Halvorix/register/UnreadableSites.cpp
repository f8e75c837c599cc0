#include "register/UnreadableSites.h"

#include "assignments/Assignment.h"
#include "base/NumberText.h"

#include <utility>

namespace {

// "its record has" or "its <n> records have" (with whose "its" or "their").
wxString RecordsHave(const char* whose, long long records)
{
    if (records == 1)
        return wxString(whose) + " record has";
    return wxString(whose) + CFormat(" %lld records have", records);
}

} // namespace

void UnreadableSites::Add(const Assignment& record)
{
    if (Counted(record.site_id, 1))
        return;
    Site site;
    site.id = record.site_id;
    site.name = record.site_id != 0 ? record.location.ToWx() : record.MessageName();
    site.position = record.position_text;
    site.records = 1;
    Push(std::move(site));
}

void UnreadableSites::Append(UnreadableSites&& later)
{
    for (Site& site : later.m_sites) {
        if (!Counted(site.id, site.records))
            Push(std::move(site));
    }
    later.Clear();
}

bool UnreadableSites::Counted(int id, long long records)
{
    if (id == 0)
        return false;
    const auto found = m_index.find(id);
    if (found == m_index.end())
        return false;
    m_sites[found->second].records += records;
    return true;
}

void UnreadableSites::Push(Site&& site)
{
    m_sites.push_back(std::move(site));
    if (m_sites.back().id != 0)
        m_index.emplace(m_sites.back().id, m_sites.size() - 1);
}

void UnreadableSites::Clear()
{
    m_sites.clear();
    m_index.clear();
}

wxString UnreadableSites::Note() const
{
    wxString note;
    long long moreRecords = 0;
    for (size_t i = 0; i < m_sites.size(); ++i) {
        const Site& site = m_sites[i];
        if (i >= MaxNamed) {
            moreRecords += site.records;
            continue;
        }
        const wxString position = ": position unreadable (" + site.position.ToWx() + "); ";
        if (site.id == 0) {
            // "assignment ..." begins the line.
            note += site.name.Left(1).Upper() + site.name.Mid(1) + position + "it has no position.\n";
            continue;
        }
        note += CFormat("Site %i", site.id);
        if (!site.name.empty())
            note += " (" + site.name + ")";
        note += position + RecordsHave("its", site.records) + " no position.\n";
    }
    if (m_sites.size() > MaxNamed) {
        const size_t more = m_sites.size() - MaxNamed;
        note += (more == 1 ? wxString("1 more site") : CFormat("%zu more sites", more)) +
                ": position unreadable; " + RecordsHave(more == 1 ? "its" : "their", moreRecords) + " no position.\n";
    }
    return note;
}
