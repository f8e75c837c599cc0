// One register search as the main window hands it to the extraction worker: where the
// register lies, where the extraction file goes, and the filters. A plain value: the main
// window fills a copy before the worker runs and never touches it afterwards.
#pragma once

#include "register/StateCodes.h"

#include <wx/string.h>

#include <array>

struct ExtractRequest {
    wxString RegisterFolder;      // folder holding the register files
    int DatabaseType = 1;         // 0 older CD form ("assign.csv"), 1 current register dump
    wxString OutputFile;          // extraction file to write
    bool Freqsearch = false;      // frequency filter on
    bool Locsearch = false;       // range filter on
    bool Area = false;            // with the range filter: also keep assignments without a position
    bool Sitesearch = false;      // site-name filter on
    wxString Site;                // text searched for in the site name
    bool Clientsearch = false;    // licensee filter on
    wxString Client;              // text searched for in the licensee name
    int Direction = 0;            // 0 transmitters and receivers, 1 transmitters only, 2 receivers only
    double Lofreq = 0;            // lower edge of the frequency range, Hz
    double Hifreq = 0;            // upper edge of the frequency range, Hz
    double Lat = 0;               // centre of the range filter, degrees
    double Lon = 0;               // degrees
    double Range = 0;             // radius of the range filter, km
    bool Statesearch = false;     // state filter on
    std::array<bool, StateCodeCount> StatesList{}; // ticked states, indexed as StateCodes
    bool Areasearch = false;      // access-area filter on
    int SearchAreaId = 0;         // access area id to match; 0 = no test
    bool Servicesearch = false;   // service filter on
    int SearchServiceId = 0;      // service id to match; 0 = no test
    int SearchSubserviceId = 0;   // sub-service id to match (only with a service id); 0 = no test
    int Threads = 0;              // threads reading and writing at once; 0 or less: one per processor
};
