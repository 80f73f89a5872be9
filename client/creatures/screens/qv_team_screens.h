#pragma once

class QVInstallRecord;

// Start-up of the team screens: the formation screen's manager under its UI
// name. Main thread only.

namespace QVTeamScreens {
void Install(QVInstallRecord& record);
}
