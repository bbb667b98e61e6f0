#pragma once

#include <QString>

#include <memory>

class CheckInEngine;
class QObject;
class QWidget;

// What the main window calls of the business libraries beyond their frames. Each library
// implements its part and the program installs it at start-up; until then the commands that need
// it stay hidden and disabled, and nothing pretends to have worked.

// The context of a new document, passed through to the document dialog unchanged.
struct DokumentAddContext {
    QString kundenId;
    int standortId = 0;
    QString kundenname;
    QString dokumentId;
};

// Dialogs of the master-data library.
class MasterdataDialogs {
public:
    virtual ~MasterdataDialogs() = default;
    // "HMK Basiskatalog - Leistung bearbeiten": "0" prepares a new service, any other id loads one.
    virtual void EditHmkLeistung(QWidget* owner, const QString& hmlId) = 0;
    // The places dialog; true when places were written. Shows nothing when the list can't load.
    virtual bool EditOrte(QWidget* owner) = 0;
};

// Dialogs of the customers library.
class CustomerDialogs {
public:
    virtual ~CustomerDialogs() = default;
    // "Dokument hinzufügen".
    virtual void AddDokument(QWidget* owner, const DokumentAddContext& context) = 0;
    // Deletes one customer by pseudonymisation (the dialog asks and confirms itself).
    virtual void DeleteKunde(QWidget* owner, const QString& kundenId, int standortId) = 0;
};

// The participant signature dialog "SIGNATUR - ERFASSUNG" while it is open.
class SignatureCaptureDialog {
public:
    // What exec() answers after the signer pressed "Cancel" on the pad: the visit has no signature.
    static constexpr int kCancelledOnPad = 3;

    virtual ~SignatureCaptureDialog() = default;
    // Binds the main window's pad and shows the pending request's name, reason and time.
    virtual void InitSignaturCapture() = 0;
    virtual int exec() = 0;
    // "Ok" or "Cancel" pressed on the pad.
    virtual void PadButtonPressed(const QString& id) = 0;
};

// The billing dialog's signature of the course leader or the provider, while it is open.
class BillingSignatureDialog {
public:
    virtual ~BillingSignatureDialog() = default;
    virtual void SignaturePadButton(const QString& id) = 0;
};

// Check-in, remarks and the participant signature dialog of the attendance library.
class AttendanceServices {
public:
    virtual ~AttendanceServices() = default;
    // The check-in engine of the main window, made once when the window is first shown.
    virtual std::unique_ptr<CheckInEngine> CreateCheckInEngine(QObject* owner) = 0;
    // "Bemerkungen zum Kunden"; standortId 0: the current location.
    virtual void ShowKundenBemerkungen(QWidget* owner, const QString& kundenId, int standortId) = 0;
    virtual std::unique_ptr<SignatureCaptureDialog> CreateSignatureCaptureDialog(QWidget* owner) = 0;
};

// The working-time records of the staff library ("Arbeitszeitnachweis").
class StaffServices {
public:
    virtual ~StaffServices() = default;
    virtual void ShowArbeitszeitnachweis(QWidget* owner) = 0;
};

// The object-rights editor of the administration: edits the rights of the owner's screen objects
// for a user group; true when it was saved.
class ObjectRightsEditor {
public:
    virtual ~ObjectRightsEditor() = default;
    virtual bool EditObjectRights(QWidget* owner) = 0;
};

// The user cards of the administration: opens the card "FRAME_User_" + id in the current location
// and loads the user ("0" a new one); false when no card could be opened.
class UserCards {
public:
    virtual ~UserCards() = default;
    virtual bool ShowUserCard(const QString& benutzerId) = 0;
};

// Not owned; nullptr removes the service.
void SetMasterdataDialogs(MasterdataDialogs* dialogs);
MasterdataDialogs* InstalledMasterdataDialogs();
void SetCustomerDialogs(CustomerDialogs* dialogs);
CustomerDialogs* InstalledCustomerDialogs();
void SetAttendanceServices(AttendanceServices* services);
AttendanceServices* InstalledAttendanceServices();
void SetStaffServices(StaffServices* services);
StaffServices* InstalledStaffServices();
void SetObjectRightsEditor(ObjectRightsEditor* editor);
ObjectRightsEditor* InstalledObjectRightsEditor();
void SetUserCards(UserCards* cards);
UserCards* InstalledUserCards();
