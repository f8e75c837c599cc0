/*
 * Serves the local time, or the fixed time that a FixedScope sets and restores.
 */
#include "base/AppClock.h"

wxDateTime AppClock::s_fixed;

wxDateTime AppClock::Now()
{
    return s_fixed.IsValid() ? s_fixed : wxDateTime::Now();
}

AppClock::FixedScope::FixedScope(const wxDateTime& when) : m_previous(s_fixed)
{
    s_fixed = when;
}

AppClock::FixedScope::~FixedScope()
{
    s_fixed = m_previous;
}
