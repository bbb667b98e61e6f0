#pragma once

#include <QString>
#include <QStringList>

// The files of a run written into a hidden folder beside their place and put in place at once, so
// that a failed or aborted run leaves no file. Either the staging folder becomes a new run folder
// of its own, or its files move into an existing folder (replacing files of the same name, which
// come back when the run is withdrawn).
class StagedOutput {
public:
    // target: the run folder to make (ownFolder) or the folder the files go into. The staging
    // folder is made at once, owner-only; throws DataError when it cannot be.
    StagedOutput(const QString& target, bool ownFolder);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Where a file of this name is written meanwhile.
    QString pathOf(const QString& fileName) const;
    // The files written so far (names only).
    QStringList fileNames() const;
    // Throws DataError when a file cannot be put in place; what was moved goes back.
    void putInPlace();
    // Takes the files back out of place after all.
    void withdraw();

private:
    QString m_target;
    QString m_staging;
    bool m_ownFolder;
    bool m_placed = false;
    QStringList m_moved;
};

// Makes the folder with its missing parents, the new ones readable by the owner only; throws
// DataError when it cannot.
void MakeOwnerOnlyFolder(const QString& folder);
