// The program's fixed identity: read by the activity log, the application object, the
// About box, the update check, the register download and the generator lines of written
// files. Library code reads it here, never through the application object (the test
// programs have none).
#pragma once

namespace AppIdentity {

inline constexpr const wchar_t* AppName = L"Halvorix";
inline constexpr const wchar_t* VendorName = L"Tesmora Software";
inline constexpr const wchar_t* VersionNumber = L"2.7";
inline constexpr const wchar_t* VersionLine = L"Halvorix version 2.7";

// The About box's texts.
inline constexpr const wchar_t* MakerName = L"Tesmora Software";
inline constexpr const wchar_t* MakerWebAddress = L"www.tesmora.example";
inline constexpr const wchar_t* RightsNotice = L"Copyright \u00A9 2026 Tesmora Software. All rights reserved.";
// Appended to the About box's build text when not empty.
inline constexpr const wchar_t* BuildSuffix = L"";
// The outside AusDEM height library by its base name; the platform makes the file name
// of it ("libESHEIGHT.so" here, "ESHEIGHT.dll" on Windows).
inline constexpr const wchar_t* ElevationLibraryName = L"ESHEIGHT";
// The About box's credit for that library; "%s" stands for its file name.
inline constexpr const wchar_t* ElevationLibraryCredit =
    L"AusDEM heights through %s, \u00A9 Australian Communications and Media Authority (ACMA)";

// The product's web page, opened from the update prompt.
inline constexpr const wchar_t* ProductPageUrl = L"https://www.tesmora.example/halvorix/";
// The regulator's licence-data page, opened from the Tools menu.
inline constexpr const wchar_t* RrlLicenceDataUrl = L"https://www.acma.gov.au/radiocomms-licence-data";

// The two download hosts are settings held here only: the regulator's web server, from
// which the register zip is downloaded, and the maker's web server, which lists the
// current version of each product (one line each: name, comma, version).
inline constexpr const wchar_t* RrlDownloadUrl = L"https://web.acma.gov.au/rrl-updates/spectra_rrl.zip";
inline constexpr const wchar_t* VersionListUrl = L"https://www.tesmora.example/soft/versions.txt";

} // namespace AppIdentity
