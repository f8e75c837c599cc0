// The single-site PFD file (".pfd.csv"): the power flux density that each transmitter of
// an extraction produces at one receive site. A CSV table (a header of 14 titles, the
// receive-site row, one row per transmitter) followed by two empty lines and 11 quoted
// lines that record how the run was made. It is the evidence of an interference study and
// the input of the PFD-to-carrier conversion, which knows the file by its header titles,
// so its bytes are a contract with that reader and with the engineers' spreadsheets:
// UTF-8 after the byte-order mark, CR LF, numbers in the C locale, quoted texts with their
// double quotes doubled and each line break (CR LF, CR or LF) a blank, so that every row
// is one line.
//
// Thread safety: Write reads the program's clock and so runs on the main thread; Text and
// the static functions run on any thread (the magnetic model is guarded by its own lock).
#pragma once

#include "assignments/CancelCheck.h"
#include "pfd/PFDCalcs.h"
#include "propagation/PathProfile.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

class AssignList;
struct Assignment;

class SitePFDFile {
public:
    // The receive site of the run.
    struct ReceiveSite {
        double Lat = 0;  // degrees, south negative
        double Lon = 0;  // degrees, east positive
        double AltM = 0; // ground altitude above mean sea level, m
        wxString Name;   // as written into the file ("Test Site" in place of none)
    };

    // The run's settings, as the single-site page holds them.
    double Ant = 0;                                 // receive antenna height above ground, m
    double Percent = 50;                            // percentage of time of the path loss
    double Extra = 0;                               // extra loss, dB
    double FreqMHz = 0;                             // the entered frequency
    bool UseExtract = true;                         // each assignment's own frequency was used
    PfdResultType Type = PfdResultType::Largest;    // how the combined result was formed
    DemKind Model = DemKind::ITUR;                  // the elevation model of the profiles

    // Writes the file at outputPath (replacing an earlier file only once whole) for the
    // list, whose entries hold their PFD results, and the combined result (-999 or less:
    // none): Text's bytes after the byte-order mark, CR LF, written a block of rows at a
    // time, so that the memory it takes does not grow with the list. The magnetic
    // declination is evaluated at the receive site in the year DeclinationYear gives for
    // AppClock::Now(). progress, when given, is told the list's entries written (receivers
    // among them, which have no row) of the list's size after every block (some 5,000
    // rows) and at the end. True when written. Otherwise false after "Error - Failed to
    // open file: " or "Error Writing to File: " and the path went through ComLog::LogError,
    // with lines after the path that give the cause and say what became of the earlier
    // file (kept whenever it was there).
    bool Write(const ReceiveSite& site, double combined, const AssignList& list, const wxString& inputPath,
               const wxString& outputPath, const ProgressReport& progress = {}) const;

    // The file's text with "\n" line ends and no byte-order mark, for the declination
    // (degrees, east positive) and its year of evaluation. Receivers (mode exactly "R")
    // have no row; a PFD of -999 or less is written "N/A"; each transmitter's magnetic
    // azimuth is its true azimuth minus the declination, not brought back into 0..360. A
    // transmitter whose position is unreadable (Assignment::position_unreadable) has its
    // latitude, longitude, distance and azimuths empty, where an assignment without a
    // position has 0: the PFD-to-carrier conversion reads an empty number field as it
    // reads a 0 (CarrierConversion::FromPfdRow), so its carrier stays as it was.
    wxString Text(const ReceiveSite& site, double combined, const AssignList& list, const wxString& inputPath,
                  const wxString& outputPath, double declinationDeg, int year) const;

    // The declination at the site in degrees, east of true north positive.
    static double DeclinationAt(const ReceiveSite& site, int year);
    // The year the declination is evaluated in: now's calendar year, at most the model's
    // last year, 2025.
    static int DeclinationYear(const wxDateTime& now);
    // The built-in magnetic model's name, "WMM-2020".
    static wxString MagneticModelName();

    // The site name written for the name entered: "Test Site" in place of an empty one or
    // one of blanks only.
    static wxString SiteName(const wxString& entered);
    // The output name proposed for an extraction file: site name, "-", the model's code,
    // "-" and the extraction's base name (its file name without ".extraction.csv" or
    // ".extraction"), made file-name safe as a whole, then ".pfd.csv", the extension under
    // which the program's own choosers list these files.
    static wxString ProposedName(const wxString& siteName, DemKind model, const wxString& inputPath);

private:
    wxString ReceiveSiteRow(const ReceiveSite& site, double combined) const;
    // Appends a's row, with its "\n", as UTF-8; nothing for a receiver.
    static void AppendTransmitterRow(std::string& out, const Assignment& a, double declinationDeg);
    wxString ParameterLines(const wxString& inputPath, const wxString& outputPath, double declinationDeg,
                            int year) const;
};
