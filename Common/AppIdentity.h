// The program's fixed identity: read by the activity log, the application object,
// the update check and the generator lines of written files.
#pragma once

namespace AppIdentity {

inline constexpr const wchar_t* AppName = L"Halvorix";
inline constexpr const wchar_t* VendorName = L"Tesmora Software";
inline constexpr const wchar_t* VersionNumber = L"2.7";
inline constexpr const wchar_t* VersionLine = L"Halvorix version 2.7";

} // namespace AppIdentity
