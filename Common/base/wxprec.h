// Precompiled toolkit headers for the library; every source still includes what it uses.
#pragma once

#include <wx/wx.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/datetime.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
