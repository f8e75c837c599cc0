// The profile drawing's view of the program's PathProfile: every read goes to the
// profile itself, so the view stays current when the profile is rebuilt.
// Thread safety: as PathProfile; the view holds no state of its own.
#pragma once

#include "pathwindow/ProfileView.h"

class PathProfileView : public ProfileView {
public:
    // The profile must outlive the view.
    explicit PathProfileView(const PathProfile& profile) : m_profile(profile) {}

    const std::vector<PathPoint>& Points() const override { return m_profile; }
    double PathLength() const override { return m_profile.PathLength(); }
    double TxGroundHeight() const override { return m_profile.TxGroundHeight(); }
    double RxGroundHeight() const override { return m_profile.RxGroundHeight(); }
    const PathLossResults& Loss() const override { return m_profile.Loss(); }
    double HeightAtDistance(double distanceKm, char* zone) const override
    {
        return m_profile.HeightAtDistance(distanceKm, zone);
    }

private:
    const PathProfile& m_profile;
};
