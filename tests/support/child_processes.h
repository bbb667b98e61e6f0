#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <vector>

// Promises across workstations (one row per location, one running program) are checked with
// separate processes: the test executable starts itself again, running one child test.
//
// A child test skips itself unless it was started this way:
//     TEST(ShellChild, Something) { if (!IsChildRun()) GTEST_SKIP(); ... }

// Starts this executable running only `testName` ("Suite.Name"); `environment` is added to the
// parent's own. The child's index is in MOVANTA_CHILD_INDEX.
std::unique_ptr<QProcess> StartChildTest(const QString& testName, int index,
                                         const QProcessEnvironment& environment = {});

// Starts `count` children of the test at once; each waits until a start file appears (see
// WaitForStartSignal), so that they begin together. Answers the finished processes.
std::vector<std::unique_ptr<QProcess>> RunChildrenAtOnce(const QString& testName, int count,
                                                         const QProcessEnvironment& environment = {},
                                                         int timeoutMs = 60000);

bool IsChildRun();
int ChildIndex();
// In a child started by RunChildrenAtOnce: waits until the parent gives the start signal.
void WaitForStartSignal();
