#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// A second program on the workstation (the single-instance promise) is a separate process: the
// test executable starts itself again, running one child test. Workstations that start together
// are roles of workstation_processes.h.
//
// A child test skips itself unless it was started this way:
//     TEST(ShellChild, Something) { if (!IsChildRun()) GTEST_SKIP(); ... }

// Starts this executable running only `testName` ("Suite.Name"); `environment` is added to the
// parent's own. The child's index is in MOVANTA_CHILD_INDEX.
std::unique_ptr<QProcess> StartChildTest(const QString& testName, int index,
                                         const QProcessEnvironment& environment = {});

bool IsChildRun();
int ChildIndex();
