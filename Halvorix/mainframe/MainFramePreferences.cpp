// The main window's preferences: the one table of the inputs kept between runs, their
// load from the preferences file, their save into it, and the one-time import of what an
// older version kept.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/NumberText.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "base/vowxFileCommon.h"
#include "mainframe/KeyFileDate.h"
#include "propagation/PathProfile.h"

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace {

using StateFlags = std::array<bool, StateCodeCount>;
using Member = std::variant<wxString MainFrame::*, int MainFrame::*, bool MainFrame::*, double MainFrame::*,
                            StateFlags MainFrame::*>;

// Whether the older version kept an input too: its import reads only those.
enum class Since {
    OlderVersion, // the older version kept it
    ThisVersion,  // new here; the import leaves its default
};

// One input kept between runs, under its key "group/entry". Written as: texts as they
// are, integers in decimal, flags "1" or "0", numbers through Format in the C locale,
// state flags as the integer whose bit i is flag i.
struct KeyedInput {
    const char* Key = nullptr;
    Member Value;
    Since Kept = Since::ThisVersion;
    bool Folder = false;          // a text that reads as empty when missing
    int MaxValue = 0;             // integers: the largest valid value (0 the smallest)
    const char* Format = nullptr; // numbers
};

constexpr KeyedInput Text(const char* key, wxString MainFrame::*member, Since kept)
{
    return {key, member, kept};
}

constexpr KeyedInput Folder(const char* key, wxString MainFrame::*member, Since kept)
{
    return {key, member, kept, true};
}

constexpr KeyedInput Integer(const char* key, int MainFrame::*member, int maxValue, Since kept)
{
    return {key, member, kept, false, maxValue};
}

constexpr KeyedInput Flag(const char* key, bool MainFrame::*member, Since kept)
{
    return {key, member, kept};
}

constexpr KeyedInput Number(const char* key, double MainFrame::*member, const char* format, Since kept)
{
    return {key, member, kept, false, 0, format};
}

constexpr KeyedInput States(const char* key, StateFlags MainFrame::*member, Since kept)
{
    return {key, member, kept};
}

constexpr Since Older = Since::OlderVersion;
constexpr Since New = Since::ThisVersion;

// In file order: saved and loaded in this order, so a new file lists them so. A number is
// written with at least the decimals its field shows, so the next start shows it again.
constexpr KeyedInput KeyedInputs[] = {
    Text("INIT/LAST_PATH", &MainFrame::LAST_PATH, Older),
    Folder("INIT/BREVAN_PATH", &MainFrame::BREVAN_PATH, Older),
    Folder("INIT/RRL_PATH", &MainFrame::RRL_PATH, Older),
    Folder("INIT/AUSDEM_PATH", &MainFrame::AUSDEM_PATH, Older),
    Folder("INIT/SRTM_PATH", &MainFrame::SRTM_PATH, New),
    Integer("INIT/DBtype", &MainFrame::DBtype, 1, Older),
    Integer("INIT/DEMtype", &MainFrame::DEMtype, DemKindCount - 1, Older),
    Flag("Extract/Freqsearch", &MainFrame::Freqsearch, Older),
    Number("Extract/Hifreq", &MainFrame::Hifreq, "%8.6f", Older),
    Number("Extract/Lofreq", &MainFrame::Lofreq, "%8.6f", Older),
    Number("Extract/Lat", &MainFrame::Lat, "%8.6f", Older),
    Number("Extract/Lon", &MainFrame::Lon, "%8.6f", Older),
    Number("Extract/Range", &MainFrame::Range, "%8.6f", Older),
    Flag("Extract/Locsearch", &MainFrame::Locsearch, Older),
    Integer("Extract/Direction", &MainFrame::Direction, 2, Older),
    Flag("Extract/Area", &MainFrame::Area, Older),
    Flag("Extract/Sitesearch", &MainFrame::Sitesearch, Older),
    Text("Extract/Site", &MainFrame::Site, Older),
    Flag("Extract/Clientsearch", &MainFrame::Clientsearch, Older),
    Text("Extract/Client", &MainFrame::Client, Older),
    Flag("Extract/Statesearch", &MainFrame::Statesearch, New),
    States("Extract/StatesList", &MainFrame::StatesList, New),
    Flag("Extract/Areasearch", &MainFrame::Areasearch, New),
    Flag("Extract/Servicesearch", &MainFrame::Servicesearch, New),
    Number("Profile/P1Lat", &MainFrame::P1Lat, "%8.6f", Older),
    Number("Profile/P1Lon", &MainFrame::P1Lon, "%8.6f", Older),
    Number("Profile/P1Ant", &MainFrame::P1Ant, "%8.6f", Older),
    Number("Profile/P1Alt", &MainFrame::P1Alt, "%8.6f", New),
    Text("Profile/P1Name", &MainFrame::P1Name, New),
    Number("Profile/P2Lat", &MainFrame::P2Lat, "%8.6f", Older),
    Number("Profile/P2Lon", &MainFrame::P2Lon, "%8.6f", Older),
    Number("Profile/P2Ant", &MainFrame::P2Ant, "%8.6f", Older),
    Number("Profile/P2Alt", &MainFrame::P2Alt, "%8.6f", New),
    Text("Profile/P2Name", &MainFrame::P2Name, New),
    Flag("Profile/Calcloss", &MainFrame::Calcloss, Older),
    Number("Profile/PFreq", &MainFrame::PFreq, "%8.6f", Older),
    Number("PFD/SLat", &MainFrame::SLat, "%8.6f", Older),
    Number("PFD/SLon", &MainFrame::SLon, "%8.6f", Older),
    Number("PFD/SAlt", &MainFrame::SAlt, "%8.6f", Older),
    Text("PFD/SName", &MainFrame::SName, Older),
    Number("PFD/Ant", &MainFrame::Ant, "%8.6f", Older),
    Number("PFD/Percent", &MainFrame::Percent, "%5.3f", Older),
    Number("PFD/Extra", &MainFrame::Extra, "%5.3f", Older),
    Number("PFD/Freq", &MainFrame::Freq, "%11.9f", Older),
    Flag("PFD/UseExtract", &MainFrame::UseExtract, Older),
    Integer("PFD/Type", &MainFrame::Type, 1, Older),
    Number("Grid/TopLat", &MainFrame::TopLat, "%8.6f", Older),
    Number("Grid/LeftLon", &MainFrame::LeftLon, "%8.6f", Older),
    Number("Grid/BotLat", &MainFrame::BotLat, "%8.6f", Older),
    Number("Grid/RightLon", &MainFrame::RightLon, "%8.6f", Older),
    Number("Grid/LatStep", &MainFrame::LatStep, "%8.6f", Older),
    Number("Grid/LonStep", &MainFrame::LonStep, "%8.6f", Older),
};

// The groups of the older version's store, in the order they are deleted.
const char* const OlderGroups[] = {"Extract", "Profile", "PFD", "Grid", "INIT"};

// The preference notices are warnings shown this long.
constexpr int NoticeSeconds = 5;

// Reads one input into frame. A missing value, or one that does not read as the input's
// type, leaves a text, flag or number as it is, empties a folder and reads an integer or
// the state flags as 0. An integer outside its range counts as missing: only an edited
// file holds one, and it would index the tables of models and directions out of range.
void ReadInput(const wxConfigBase& config, const KeyedInput& input, MainFrame& frame)
{
    const wxString key = input.Key;
    std::visit(
        [&](auto member) {
            auto& value = frame.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, wxString>) {
                wxString text;
                if (config.Read(key, &text))
                    value = text;
                else if (input.Folder)
                    value.clear();
            }
            else if constexpr (std::is_same_v<Value, int>) {
                long number = 0;
                const bool valid = config.Read(key, &number) && number >= 0 && number <= input.MaxValue;
                value = valid ? static_cast<int>(number) : 0;
            }
            else if constexpr (std::is_same_v<Value, bool>) {
                long number = 0;
                if (config.Read(key, &number) && (number == 0 || number == 1))
                    value = number == 1;
            }
            else if constexpr (std::is_same_v<Value, double>) {
                // The C locale's form first; older files may hold the user locale's.
                wxString text;
                double number = 0;
                if (config.Read(key, &text) && (ParseDecimal(text, number) || text.ToDouble(&number)) &&
                    std::isfinite(number))
                    value = number;
            }
            else {
                long mask = 0;
                if (!config.Read(key, &mask))
                    mask = 0;
                const auto bits = static_cast<unsigned long>(mask);
                for (size_t i = 0; i < value.size(); ++i)
                    value[i] = ((bits >> i) & 1u) != 0;
            }
        },
        input.Value);
}

void WriteInput(wxConfigBase& config, const KeyedInput& input, const MainFrame& frame)
{
    const wxString key = input.Key;
    std::visit(
        [&](auto member) {
            const auto& value = frame.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, wxString>) {
                config.Write(key, value);
            }
            else if constexpr (std::is_same_v<Value, int>) {
                config.Write(key, static_cast<long>(value));
            }
            else if constexpr (std::is_same_v<Value, bool>) {
                config.Write(key, value ? 1L : 0L);
            }
            else if constexpr (std::is_same_v<Value, double>) {
                config.Write(key, CFormat(input.Format, value));
            }
            else {
                long mask = 0;
                for (size_t i = 0; i < value.size(); ++i) {
                    if (value[i])
                        mask |= 1L << i;
                }
                config.Write(key, mask);
            }
        },
        input.Value);
}

// What every load and import ends with: the access area and service chosen in a former
// run are not kept, and the pages that show copies of the PFD settings and of the grid
// box take the values read.
void FinishReading(MainFrame& frame)
{
    frame.AreaId = 0;
    frame.AreaText.clear();
    frame.ServiceTypeId = 0;
    frame.ServiceText.clear();

    frame.GiveGridPfdParameters();
    frame.GiveDataGridBox();
}

void EmptyVanishedFolder(wxString& folder)
{
    if (!folder.empty() && !wxFileName::DirExists(folder))
        folder.clear();
}

// Empties folder when it is not empty and holds no keyFile (found without regard to case),
// raising notice followed by the folder as the frame's warning notice unless notice is
// empty. Returns the key file's modification date, or "????" when there is none.
wxString CheckKeyFolder(MainFrame& frame, wxString& folder, const wxString& keyFile, const wxString& notice)
{
    if (folder.empty())
        return "????";
    const wxString date = KeyFileDate(folder, keyFile);
    if (!date.empty())
        return date;
    if (!notice.empty())
        frame.DoNotify(notice + folder, wxICON_WARNING, NoticeSeconds);
    folder.clear();
    return "????";
}

} // namespace

void MainFrame::LoadPreferences()
{
    if (!PreferencesFile::Exists())
        return;
    const std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
    if (!config)
        return;
    for (const KeyedInput& input : KeyedInputs)
        ReadInput(*config, input, *this);

    LAST_PATH = voFileCommon::GetExistingFolder(LAST_PATH);
    EmptyVanishedFolder(BREVAN_PATH);
    CdDateText =
        CheckKeyFolder(*this, BREVAN_PATH, "assign.csv", "File \"ASSIGN.CSV\" not found in selected folder.\n");
    RrlDateText =
        CheckKeyFolder(*this, RRL_PATH, "licence.csv", "File \"LICENCE.CSV\" not found in selected folder.\n");
    CheckKeyFolder(*this, AUSDEM_PATH, AusDEMFileName, "File \"AUSDEM.BIN\" not found in specified folder.\n");
    EmptyVanishedFolder(SRTM_PATH);
    FinishReading(*this);
}

bool MainFrame::SavePreferences()
{
    // Read first, so the entries of the path window stay as they are.
    const std::unique_ptr<wxFileConfig> config = PreferencesFile::Open();
    if (!config) {
        DoNotify("Unable to save preferences. (E4)", wxICON_WARNING, NoticeSeconds);
        return false;
    }
    for (const KeyedInput& input : KeyedInputs)
        WriteInput(*config, input, *this);
    switch (PreferencesFile::Save(*config)) {
    case PreferencesFile::SaveResult::Saved:
        ComLog().LogMessage("Saved preferences.");
        return true;
    case PreferencesFile::SaveResult::FolderFailed:
        DoNotify("Unable to save preferences. (E2)", wxICON_WARNING, NoticeSeconds);
        return false;
    case PreferencesFile::SaveResult::WriteFailed:
        break;
    }
    DoNotify("Unable to save preferences. (E5)", wxICON_WARNING, NoticeSeconds);
    return false;
}

void MainFrame::ImportRegistryPreferences(wxConfigBase* store)
{
    std::unique_ptr<wxConfigBase> platformStore;
    if (!store) {
        platformStore = Platform::OpenOlderVersionStore();
        store = platformStore.get();
    }
    ComLog().LogMessage("Read old registry data.");
    // Without older data every input keeps its default, so a first start selects the
    // register users download today. Older data without "INIT/DBtype" come from a version
    // that knew only the CD register, which then reads as 0.
    const bool olderData = store && std::any_of(std::begin(OlderGroups), std::end(OlderGroups),
                                                [&](const char* group) { return store->HasGroup(group); });
    if (olderData) {
        for (const KeyedInput& input : KeyedInputs) {
            if (input.Kept == Since::OlderVersion)
                ReadInput(*store, input, *this);
        }
        LAST_PATH = voFileCommon::GetExistingFolder(LAST_PATH);
        P1Name.clear();
        P2Name.clear();
    }
    CdDateText = CheckKeyFolder(*this, BREVAN_PATH, "assign.csv", wxString());
    RrlDateText = CheckKeyFolder(*this, RRL_PATH, "licence.csv", wxString());
    CheckKeyFolder(*this, AUSDEM_PATH, AusDEMFileName, wxString());
    FinishReading(*this);
    // The older data go only once they are safe in the file.
    if (SavePreferences() && olderData) {
        for (const char* group : OlderGroups)
            store->DeleteGroup(group);
    }
}
