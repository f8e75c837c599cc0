// A program folder of its own that holds an AusDEM library, set for the object's lifetime,
// so that a profile constructed meanwhile finds the library and makes no message about a
// missing one. Main thread only.
#pragma once

#include "AusDemFixtures.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

class AusDemProgramFolder {
public:
    explicit AusDemProgramFolder(const wxString& libraryFile) : m_scope(m_dir.Path())
    {
        AusDemFixtures::InstallLibrary(m_dir.Path(), libraryFile);
    }

private:
    TestSupport::TempDir m_dir;
    TerrainFixtures::ScopedProgramFolder m_scope;
};
