// Extraction files on any bytes: what loads saves and loads again with every row, and
// from then on a save writes the same bytes (the first save may still settle a text: a
// line break inside a field is written as a blank).
#include "FuzzSupport.h"
#include "assignments/AssignList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    AssignList list;
    if (!list.LoadFromFile(FuzzSupport::WriteInput("in.extraction.csv", data, size)))
        return 0;
    const wxString first = FuzzSupport::Folder() + "/first.extraction.csv";
    const wxString second = FuzzSupport::Folder() + "/second.extraction.csv";
    FuzzSupport::Check(list.SaveToFile(first), "a loaded list did not save");
    AssignList once;
    FuzzSupport::Check(once.LoadFromFile(first), "a saved file did not load");
    FuzzSupport::Check(once.size() == list.size(), "rows were lost or gained by a save");
    FuzzSupport::Check(once.SaveToFile(first), "a reloaded list did not save");
    AssignList twice;
    FuzzSupport::Check(twice.LoadFromFile(first), "a file saved twice did not load");
    FuzzSupport::Check(twice.SaveToFile(second), "a list loaded twice did not save");
    FuzzSupport::CheckEqual(FuzzSupport::ReadFile(first), FuzzSupport::ReadFile(second),
                            "saving what a save wrote changed the file");
    return 0;
}
