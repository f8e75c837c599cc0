// Every family of files the program writes keeps the user's earlier file when a write is
// cancelled, fails part-way or runs out of memory, keeps a symbolic link a link, and leaves
// no part file.
#include "TestSupport.h"
#include "FailingAllocations.h"
#include "FakeWorkerHost.h"
#include "MapDescription.h"
#include "PFDFixtures.h"
#include "RegisterFixtures.h"
#include "assignments/AssignList.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "base/vowxJSON.h"
#include "carriers/CarrierList.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridFile.h"
#include "maps/CompactMap.h"
#include "maps/MapList.h"
#include "pfd/SitePFDFile.h"
#include "propagation/PathProfile.h"
#include "register/RegisterSearch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>

using TestSupport::CapturingLog;
using TestSupport::Exists;
using TestSupport::FileNamesIn;
using TestSupport::MakeMapPoint;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Every file below is larger than this, so a write that reaches it fails part-way.
const unsigned long long SizeLimit = 4096;

const char EarlierBytes[] = "the user's earlier file";

// Writes a file of one family at path; stop, when the family can be cancelled, is asked
// now and then and stops the write when it returns true.
using FamilyWrite = std::function<bool(const wxString& path, const std::function<bool()>& stop)>;

struct Family {
    const char* name;
    const char* fileName;
    bool cancellable;
    // The failure is reported with the path and what became of the file (the data grid's
    // and the preferences file's callers report it instead).
    bool reports;
    FamilyWrite write;
    // The save goes on once its file has taken its name (a worker's report): memory that
    // runs out then leaves the whole file.
    bool goesOnAfterItsFile = false;
    // The report names the path apart from the cause and what became of the file: the
    // search's summary gives those, once, and its raised message the path.
    bool pathApart = false;
};

CompactMap SomeMap()
{
    CompactMap map;
    // Enough items for the writers to ask more than once.
    for (size_t i = 0; i < MapList::ProgressItems / 2; ++i) {
        const double latitude = -30 - 1e-4 * static_cast<double>(i);
        map.AddBreak();
        map.AddPoint(MakeMapPoint(MapPointKind::Labelled, latitude, 140, 10, "Site", wxColour(255, 0, 0)));
        map.AddPoint(MakeMapPoint(MapPointKind::Labelled, latitude, 140.01, 10, "Site", wxColour(255, 0, 0)));
    }
    return map;
}

CCarrierList SomeCarriers()
{
    CCarrierList list;
    for (size_t i = 0; i < 3 * CCarrierList::CancelCheckEntries; ++i) {
        CCarrier c;
        c.SetDefaults();
        c.Kind = CarrierKind::B;
        c.RateEntry = CarrierRateEntry::Bandwidth;
        c.FrequencyMHz = 400 + 0.025 * static_cast<double>(i);
        c.BandwidthMHz = 0.025;
        c.Rolloff = 1.0;
        c.Label = "Site";
        c.Calculate();
        list.AddCarrier(c);
    }
    return list;
}

AssignList SomeTransmitters()
{
    AssignList list;
    for (int i = 0; i < 60; ++i) {
        Assignment a = PFDFixtures::Transmitter(-33.4 - 0.01 * i, 151.2);
        a.access_id = 1000 + i;
        a.pfd = -120.5;
        list.push_back(a);
    }
    return list;
}

std::shared_ptr<const MapArray> SomeGrid()
{
    auto grid = std::make_shared<MapArray>(60, 60);
    for (int c = 0; c < 60; ++c) {
        for (int r = 0; r < 60; ++r)
            grid->Data[c][r] = 12.345 + c + r;
    }
    return grid;
}

std::shared_ptr<const PathProfile> SomeProfile()
{
    // Made without the ITU-R maps, which it would say are missing.
    wxLogNull quiet;
    auto profile = std::make_shared<PathProfile>();
    for (int i = 0; i < 500; ++i) {
        PathPoint point;
        point.distance = 0.1 * i;
        point.height = static_cast<float>(i);
        profile->push_back(point);
    }
    return profile;
}

std::shared_ptr<const nlohmann::ordered_json> SomeJSON()
{
    auto value = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::array());
    for (int i = 0; i < 500; ++i)
        value->push_back("entry " + std::to_string(i));
    return value;
}

// A register of about a thousand devices, written once.
const wxString& SmallRegister()
{
    static const TempDir folder;
    static const bool written = (RegisterFixtures::WriteRegister(folder.Path(), RegisterFixtures::Scaled(0.0005)), true);
    (void)written;
    return folder.Path();
}

// Searches the whole register into path; host, when given, is the one the search reports
// to. The search's messages go to its report, which is logged here for the checks.
bool SearchRegister(const wxString& path, TestSupport::FakeWorkerHost& host)
{
    ExtractRequest request;
    request.RegisterFolder = SmallRegister();
    request.OutputFile = path;
    request.Threads = 2;
    RegisterSearch(request, host).Run();
    wxLogMessage("%s", host.FinalReport());
    const std::vector<TestSupport::FakeWorkerHost::EndEvent> ends = host.EndEvents();
    return !ends.empty() && ends.back().end == RunEnd::Completed;
}

// The writes below take inputs made once, so that a save's own allocations are those
// counted and refused.
FamilyWrite MapWrite()
{
    const auto map = std::make_shared<const CompactMap>(SomeMap());
    return [map](const wxString& path, const std::function<bool()>& stop) {
        return map->SaveData(path, "//header", [&](MapWriteStage, size_t, size_t) { return !stop(); });
    };
}

FamilyWrite CarrierWrite()
{
    const auto carriers = std::make_shared<CCarrierList>(SomeCarriers());
    return [carriers](const wxString& path, const std::function<bool()>& stop) {
        return carriers->SaveCarrierFile(path, "header", "generator", stop);
    };
}

const std::vector<Family>& Families()
{
    static const std::vector<Family> families = {
        {"maplist", "out.maplist", true, true, MapWrite()},
        {"KML", "out.kml", true, true, MapWrite()},
        {"GeoJSON", "out.geojson", true, true, MapWrite()},
        {"carrier text", "out.carriers", true, true, CarrierWrite()},
        {"carrier JSON", "out.carrierjson", true, true, CarrierWrite()},
        {"extraction", "out.extraction.csv", false, true,
         [](const wxString& path, const std::function<bool()>&) {
             int rows = 0;
             return SaveExtractionRows(path, [&rows](std::string& block) {
                 if (rows == 100)
                     return false;
                 block += "1001,1,\"T\",450000000,\"Site " + std::to_string(rows++) + "\",-33.5,151.2";
                 return true;
             });
         }},
        {"register search", "out.extraction.csv", false, true,
         [](const wxString& path, const std::function<bool()>&) {
             TestSupport::FakeWorkerHost host;
             return SearchRegister(path, host);
         },
         true, true},
        {"single-site PFD", "out.pfd.csv", false, true,
         [transmitters = std::make_shared<const AssignList>(SomeTransmitters())](const wxString& path,
                                                                                 const std::function<bool()>&) {
             SitePFDFile file;
             SitePFDFile::ReceiveSite site;
             site.Lat = -33.5;
             site.Lon = 151.0;
             site.Name = "Rx";
             return file.Write(site, -110, *transmitters, "/d/in.extraction.csv", path);
         }},
        {"data grid", "out.warray", false, false,
         [grid = SomeGrid()](const wxString& path, const std::function<bool()>&) {
             return DataGridFile::Write(*grid, path, "Title", 0) == DataGridFile::Result::Written;
         }},
        {"path profile CSV", "out.csv", false, true,
         [profile = SomeProfile()](const wxString& path, const std::function<bool()>&) {
             return profile->SaveProfileCSV(path, true);
         }},
        {"JSON file", "out.json", false, true,
         [value = SomeJSON()](const wxString& path, const std::function<bool()>&) {
             return voJSON::SaveJSONToFile(*value, 3, wxFileName(path));
         }},
        {"preferences", "Halvorix.ini", false, false,
         [](const wxString& path, const std::function<bool()>&) {
             EXPECT_EQ(PreferencesFile::GetPath(), path);
             wxFileConfig config{wxString(), wxString(), wxString(), wxString(), 0};
             for (int i = 0; i < 300; ++i)
                 config.Write("Group/Entry" + std::to_string(i), wxString('v', 20));
             return PreferencesFile::Save(config) == PreferencesFile::SaveResult::Saved;
         }},
    };
    return families;
}

const std::function<bool()> NeverStop = []() { return false; };

// The user data folder of one case (for the preferences file and the activity log), which
// also holds the file written.
struct Place {
    TestSupport::ScopedUserDataFolder data;
    const wxString folder = Platform::GetUserDataFolder();
    Place() { Platform::MakeFolderWithParents(folder); }
    wxString File(const wxString& name) const { return folder + "/" + name; }
};

// How many times a write of the family asks whether to stop, counted once per family on a
// write never stopped.
int QuestionsOf(const Family& f)
{
    static std::map<std::string, int> counted;
    const auto known = counted.find(f.name);
    if (known != counted.end())
        return known->second;
    Place apart;
    int questions = 0;
    EXPECT_TRUE(f.write(apart.File(f.fileName), [&questions]() { return ++questions < 0; }));
    EXPECT_GT(questions, 1);
    counted.emplace(f.name, questions);
    return questions;
}

// The name of a case of the family, over an earlier file or a new one.
std::string CaseName(const Family& f, bool earlier)
{
    return std::string(f.name) + (earlier ? ", over an earlier file" : ", a new file");
}

// The path of the family's file in place, holding the earlier bytes when earlier says so.
wxString FileIn(const Place& place, const Family& f, bool earlier)
{
    const wxString path = place.File(f.fileName);
    if (earlier)
        WriteBytes(path, EarlierBytes);
    return path;
}

// Expects the lines in one message, each on its own line, or after a blank in a worker's
// report, which holds each message on one line.
void ExpectReportLines(const CapturingLog& log, const std::vector<wxString>& lines)
{
    wxString ownLines = lines.front();
    wxString oneLine = lines.front();
    for (size_t i = 1; i < lines.size(); ++i) {
        ownLines += "\n" + lines[i];
        oneLine += " " + lines[i];
    }
    EXPECT_TRUE(log.Contains(ownLines) || log.Contains(oneLine)) << log.AllText();
}

// Expects the family's report of a failed write: the path, the cause and what became of
// the file.
void ExpectFailureReport(const CapturingLog& log, const Family& f, const wxString& path, const wxString& cause,
                         const wxString& kept)
{
    if (!f.pathApart) {
        ExpectReportLines(log, {path, cause, kept});
        return;
    }
    EXPECT_TRUE(log.Contains(path)) << log.AllText();
    ExpectReportLines(log, {cause, kept});
}

// Stops a write at the question given: the last one is well into the file.
std::function<bool()> StopAt(int question)
{
    auto asked = std::make_shared<int>(0);
    return [asked, question]() { return ++*asked == question; };
}

} // namespace

// Overwrite then cancel keeps the earlier bytes; a new file cancelled leaves nothing.
TEST(WriterFamilies, ACancelKeepsTheEarlierBytesOrLeavesNothing)
{
    for (const Family& f : Families()) {
        if (!f.cancellable)
            continue;
        const int questions = QuestionsOf(f);
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(CaseName(f, earlier));
            Place place;
            const wxString path = FileIn(place, f, earlier);
            CapturingLog log;
            EXPECT_FALSE(f.write(path, StopAt(questions)));
            if (earlier) {
                EXPECT_EQ(ReadBytes(path), EarlierBytes);
            }
            EXPECT_TRUE(log.Errors().empty()) << log.AllText();
            EXPECT_EQ(FileNamesIn(place.folder), earlier ? std::vector<wxString>{f.fileName} : std::vector<wxString>{});
        }
    }
}

// The link in the folder, its target in a folder of its own: saved, the target takes the
// file; cancelled, it keeps its bytes. Either way the link stays and no part file is left.
TEST(WriterFamilies, ALinkStaysALink)
{
    for (const Family& f : Families()) {
        for (bool cancel : {false, true}) {
            if (cancel && !f.cancellable)
                continue;
            SCOPED_TRACE(std::string(f.name) + (cancel ? ", cancelled" : ", saved"));
            const std::function<bool()> stop = cancel ? StopAt(QuestionsOf(f)) : NeverStop;
            Place place;
            ASSERT_TRUE(wxFileName::Mkdir(place.File("real")));
            const wxString target = place.File(wxString("real/") + f.fileName);
            const wxString link = place.File(f.fileName);
            WriteBytes(target, EarlierBytes);
            ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
            CapturingLog log;
            EXPECT_EQ(f.write(link, stop), !cancel);
            wxString linkText;
            EXPECT_TRUE(TestSupport::ReadLink(link, linkText));
            EXPECT_EQ(linkText, target);
            if (cancel) {
                EXPECT_EQ(ReadBytes(target), EarlierBytes);
            } else {
                EXPECT_GT(ReadBytes(target).size(), SizeLimit);
            }
            EXPECT_EQ(FileNamesIn(place.File("real")), std::vector<wxString>{f.fileName});
        }
    }
}

// A disk that fills part-way (the file size limit): the write reports it, with the path, the
// cause and the line that says the earlier file was kept, and the earlier file keeps its bytes.
TEST(WriterFamilies, AWriteThatFailsPartWayKeepsTheEarlierBytes)
{
    // Written before the limit is set.
    SmallRegister();
    for (const Family& f : Families()) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(CaseName(f, earlier));
            Place place;
            const wxString path = FileIn(place, f, earlier);
            CapturingLog log;
            {
                TestSupport::ScopedFileSizeLimit limit(SizeLimit);
                if (!limit.Active())
                    GTEST_SKIP() << "the file size limit cannot be set";
                EXPECT_FALSE(f.write(path, NeverStop));
            }
            EXPECT_EQ(Exists(path), earlier);
            if (earlier) {
                EXPECT_EQ(ReadBytes(path), EarlierBytes);
            }
            if (f.reports) {
                const wxString kept = earlier ? "The earlier file was left as it was." : "No file was written.";
                ExpectFailureReport(log, f, path, "File too large.", kept);
            }
            std::vector<wxString> left = FileNamesIn(place.folder);
            // The activity log of the reports, when they went through it.
            left.erase(std::remove(left.begin(), left.end(), "Halvorix.log"), left.end());
            EXPECT_EQ(left, earlier ? std::vector<wxString>{f.fileName} : std::vector<wxString>{});
        }
    }
}

// A write whose file cannot be made reports the cause with the folder it lies in, and
// that no file was written.
TEST(WriterFamilies, AFileThatCannotBeMadeIsReportedWithTheCause)
{
    for (const Family& f : Families()) {
        if (!f.reports)
            continue;
        SCOPED_TRACE(f.name);
        Place place;
        const wxString path = place.File(wxString("missing/") + f.fileName);
        CapturingLog log;
        EXPECT_FALSE(f.write(path, NeverStop));
        ExpectFailureReport(log, f, path, "Folder " + place.File("missing") + ": No such file or directory.",
                            "No file was written.");
    }
}

// Memory that runs out part-way through a save (the std::bad_alloc of one allocation
// refused, at points spread through the save) keeps the earlier bytes and leaves no part
// file, whether the save lets the exception through or reports it itself. The writer left
// by the exception gave its cut file the chosen name: KML 37 saves of 40, GeoJSON 25,
// maplist 39, carrier list 39 (which, cut at a line end, read back as a shorter list).
TEST(WriterFamilies, MemoryThatRunsOutPartWayKeepsTheEarlierBytes)
{
    using TestSupport::FailingAllocations;
    const int Points = 40;
    const FailingAllocations::Counted counted = FailingAllocations::Counted::ThisThread;
    // Written before any allocation is refused.
    SmallRegister();
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        // Each save goes over an earlier file in a place of its own that outlives it: the
        // place is removed before the next save is armed, never while its allocations count.
        std::optional<Place> place;
        std::optional<CapturingLog> log;
        wxString path;
        bool saved = false;
        const auto save = [&](const FailingAllocations::Arm& arm) {
            log.reset();
            place.emplace();
            path = FileIn(*place, f, true);
            log.emplace();
            saved = false;
            arm();
            try {
                saved = f.write(path, NeverStop);
            } catch (const std::bad_alloc&) {
                // Let through by the save: its caller reports it.
            }
        };
        const long allocations = FailingAllocations::CountIn(save, counted, 0);
        EXPECT_TRUE(saved);
        const std::string whole = ReadBytes(path);
        ASSERT_GT(allocations, Points);
        // To the last allocation: the carrier list freed its JSON document in the last
        // fortieth, and the library's destructor, which cannot throw, allocated to do it;
        // memory that ran out there ended the program.
        FailingAllocations::RefuseInTurn(
            save, allocations, counted, 0,
            [&](long) {
                // A whole save with a refused allocation would be one that needs no memory there.
                EXPECT_FALSE(saved);
                // Never a cut file.
                const std::string bytes = ReadBytes(path);
                if (!f.goesOnAfterItsFile || bytes != whole) {
                    EXPECT_EQ(bytes, EarlierBytes);
                }
                std::vector<wxString> left = FileNamesIn(place->folder);
                left.erase(std::remove(left.begin(), left.end(), "Halvorix.log"), left.end());
                EXPECT_EQ(left, std::vector<wxString>{f.fileName});
            },
            Points);
        log.reset();
        place.reset();
    }
}

namespace {

// In a child process: runs the family's save over path with every allocation of this
// thread refused from the one after spared on, as when memory runs out and stays short,
// and ends the process. Exit code 0 when the save failed and it was reported once: by the
// save itself, or by its caller, which gets the std::bad_alloc the save let through; 1,
// after a line on stderr saying what happened, otherwise. A save that ends the program
// (std::terminate) aborts instead, and one that never ends is stopped by an alarm.
[[noreturn]] void SaveShortOfMemoryFrom(const Family& f, const wxString& path, long spared)
{
    alarm(120);
    bool saved = false;
    bool thrown = false;
    CapturingLog log;
    {
        TestSupport::FailingAllocations failing(static_cast<int>(spared), std::numeric_limits<int>::max(),
                                                TestSupport::FailingAllocations::Counted::ThisThread);
        try {
            saved = f.write(path, NeverStop);
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
    }
    const size_t reports = log.Errors().size() + (thrown ? 1 : 0);
    const bool once = !saved && reports == 1;
    if (!once)
        std::fprintf(stderr, "saved %d, thrown %d, reports %zu\n", saved, thrown, reports);
    std::fflush(stderr);
    std::_Exit(once ? 0 : 1);
}

} // namespace

// Memory that runs out at a point of a save and stays short (every allocation refused from
// there on, one trial per child process): the program goes on, the save is reported once,
// the earlier bytes stay and no part file is left. The writer and the carrier JSON's
// document allocated in their destructors, which ended the program and left the part file:
// KML 23 trials of 24, GeoJSON 15, maplist 23, carrier text 23.
TEST(WriterFamiliesDeathTest, MemoryThatStaysShortKeepsTheEarlierBytes)
{
    using TestSupport::FailingAllocations;
    const int Points = 24;
    const std::vector<std::string> tried = {"maplist", "KML", "GeoJSON", "carrier text", "carrier JSON"};
    for (const Family& f : Families()) {
        if (std::find(tried.begin(), tried.end(), f.name) == tried.end())
            continue;
        SCOPED_TRACE(f.name);
        // Counted as the save runs in a child: the place and its log outlive the count.
        std::optional<Place> counting;
        std::optional<CapturingLog> countingLog;
        const auto save = [&](const FailingAllocations::Arm& arm) {
            counting.emplace();
            const wxString path = FileIn(*counting, f, true);
            countingLog.emplace();
            arm();
            EXPECT_TRUE(f.write(path, NeverStop));
        };
        const long allocations = FailingAllocations::CountIn(save, FailingAllocations::Counted::ThisThread, 0);
        countingLog.reset();
        counting.reset();
        ASSERT_GT(allocations, Points);
        for (const long spared : FailingAllocations::Spread(allocations, Points)) {
            SCOPED_TRACE("refused from allocation " + std::to_string(spared + 1) + " of " +
                         std::to_string(allocations));
            Place place;
            const wxString path = FileIn(place, f, true);
            EXPECT_EXIT(SaveShortOfMemoryFrom(f, path, spared), testing::ExitedWithCode(0), "");
            EXPECT_EQ(ReadBytes(path), EarlierBytes);
            std::vector<wxString> left = FileNamesIn(place.folder);
            left.erase(std::remove(left.begin(), left.end(), "Halvorix.log"), left.end());
            EXPECT_EQ(left, std::vector<wxString>{f.fileName});
        }
    }
}

// A search the user stopped leaves the header alone, as it always did: that file takes the
// chosen name, through a link into the link's target.
TEST(WriterFamilies, AStoppedSearchLeavesTheHeader)
{
    for (bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "over an earlier file");
        Place place;
        ASSERT_TRUE(wxFileName::Mkdir(place.File("real")));
        const wxString target = place.File("real/out.extraction.csv");
        const wxString chosen = throughLink ? place.File("out.extraction.csv") : target;
        WriteBytes(target, EarlierBytes);
        if (throughLink) {
            ASSERT_EQ(symlink(target.fn_str(), chosen.fn_str()), 0);
        }
        TestSupport::FakeWorkerHost host;
        host.Cancel();
        CapturingLog log;
        SearchRegister(chosen, host);
        EXPECT_EQ(ReadBytes(target), std::string("\xEF\xBB\xBF") + ExtractHeader + "\r\n");
        wxString linkText;
        EXPECT_EQ(TestSupport::ReadLink(chosen, linkText), throughLink);
        EXPECT_EQ(FileNamesIn(place.File("real")), std::vector<wxString>{"out.extraction.csv"});
    }
}

#endif
