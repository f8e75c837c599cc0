#include "pfd/GridPointCalculator.h"

#include "geo/MapArray.h"
#include "pfd/GridPointQueue.h"
#include "workers/ThreadLogBuffer.h"

GridPointCalculator::GridPointCalculator(const PFDCalcs& settings, const AssignList& transmitters,
                                         PfdResultType type, MapArray& grid, GridPointQueue& queue)
    : m_profile(PathProfile::ShareModelOf{*settings.Profile}),
      m_transmitters(transmitters),
      m_calcs(settings),
      m_type(type),
      m_grid(grid),
      m_queue(queue)
{
    if (settings.Warnings)
        m_warnings = *settings.Warnings;
    m_calcs.Profile = &m_profile;
    m_calcs.Warnings = &m_warnings;
}

bool GridPointCalculator::Compute(int point, ThreadLogBuffer& log, const GoOn& goOn)
{
    const int row = point / m_grid.NumCols;
    const int column = point % m_grid.NumCols;
    bool stopped = false;
    // -9999: every profile takes the grid point's ground from the elevation model.
    const double value = m_calcs.CalcListPFD(m_transmitters, m_scratch, m_type, HeightNoData,
                                             m_grid.RowLatitude(row), m_grid.ColumnLongitude(column),
                                             [&](size_t done, size_t total) {
                                                 stopped = done < total && !goOn(done);
                                                 return !stopped;
                                             });
    for (wxString& text : log.TakeLines())
        m_messages.push_back({point, std::move(text)});
    if (stopped) {
        m_queue.Abandon(point);
        return false;
    }
    m_grid.Data[column][row] = value;
    m_queue.Done(point);
    return true;
}

void GridPointCalculator::ComputeAll(ThreadLogBuffer& log)
{
    const GoOn untilStopped = [this](size_t) { return !m_queue.Stopped(); };
    for (int point = m_queue.Take(); point >= 0; point = m_queue.Take())
        Compute(point, log, untilStopped);
}
