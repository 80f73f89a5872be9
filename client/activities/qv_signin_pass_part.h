#pragma once

class QVInstallRecord;

// The activities area's start-up of the daily rewards and the quarterly pass: the sign-in manager
// under its UI name with its table load and rows for the UI system, and the
// pass window's opening action for the city.

class QVSignInPassPart {
 public:
  static void Install(QVInstallRecord& record);
};
