#pragma once

#include <QString>

class QWidget;

// The dialogs that create prescriptions: "Neues Rezept erfassen" and "Duplikation - Änderung IK
// - mit VRE-Übernahme" of the customer card's prescription tabs. The prescriptions library
// implements them and installs them at start-up; until one is installed the actions stay
// disabled.
class PrescriptionDialogs {
public:
    virtual ~PrescriptionDialogs() = default;

    // The new prescription dialog for the customer at the location, owned by `owner`, with the
    // customer's name and address texts shown at its top. Answers the new Rezept_ID, or an empty
    // text when nothing was created.
    virtual QString NewRezept(QWidget* owner, const QString& kundenId, const QString& standort, const QString& person,
                              const QString& anschrift) = 0;

    // The duplication of a rehabilitation-sport or functional-training prescription for the
    // customer named `kundenName` ("Name_2, Name_1"). Answers the copy's Rezept_ID, or an empty
    // text when the prescription was not found or nothing was created.
    virtual QString DuplicateRezept(QWidget* owner, const QString& rezeptId, int standort,
                                    const QString& kundenName) = 0;

    // The installed dialogs (not owned); nullptr while the prescriptions library is absent.
    static PrescriptionDialogs* Installed() { return slot(); }
    static void Install(PrescriptionDialogs* dialogs) { slot() = dialogs; }

private:
    static PrescriptionDialogs*& slot()
    {
        static PrescriptionDialogs* dialogs = nullptr;
        return dialogs;
    }
};
