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
    if (record.site_id != 0) {
        const auto found = m_index.find(record.site_id);
        if (found != m_index.end()) {
            ++m_sites[found->second].records;
            return;
        }
    }
    Site site;
    site.id = record.site_id;
    site.name = record.site_id != 0 ? record.location.ToWx() : record.MessageName();
    site.position = record.position_text;
    site.records = 1;
    m_sites.push_back(std::move(site));
    if (record.site_id != 0)
        m_index.emplace(record.site_id, m_sites.size() - 1);
}

void UnreadableSites::Append(UnreadableSites&& later)
{
    for (Site& site : later.m_sites) {
        const auto found = site.id != 0 ? m_index.find(site.id) : m_index.end();
        if (found != m_index.end()) {
            m_sites[found->second].records += site.records;
            continue;
        }
        m_sites.push_back(std::move(site));
        if (m_sites.back().id != 0)
            m_index.emplace(m_sites.back().id, m_sites.size() - 1);
    }
    later.Clear();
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
