// JSON files on any bytes: what parses is written and reads back as the same value.
#include "FuzzSupport.h"
#include "base/vowxJSON.h"

#include <nlohmann/json.hpp>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

// Any input that does not parse ends the run with no check, so only values the loader accepted are
// held to the save-and-reread round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    wxMemoryInputStream input(data, size);
    nlohmann::ordered_json value;
    if (!voJSON::LoadJSONFromFile(input, value))
        return 0;
    const wxString path = FuzzSupport::Folder() + "/saved.json";
    // The value goes to one fixed path in the fuzz folder, so every run overwrites the previous
    // run's saved file.
    FuzzSupport::Check(voJSON::SaveJSONToFile(value, 3, wxFileName(path)), "a parsed value did not save");
    wxFFileInputStream saved(path, "rb");
    nlohmann::ordered_json reread;
    FuzzSupport::Check(voJSON::LoadJSONFromFile(saved, reread), "a saved value did not parse");
    // An ordered_json object keeps its members in insertion order and compares them in that order,
    // so the reread value must match in key order as well as in contents.
    FuzzSupport::Check(reread == value, "a saved value read back differently");
    return 0;
}
