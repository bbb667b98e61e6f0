#pragma once

#include <QObject>
#include <QString>

class MainWindowHost;
class TFRAME_DEFAULT;
struct DokumentAddContext;

// The main window's openers of single records (customer, doctor, employee, user, catalogue
// category) and their dialogs, which other screens call by record id. Every opener works on the
// current location; a frame already open comes to the front and loads its record again. Errors
// are shown and leave no frame behind.
class TRecordOpeners : public QObject {
    Q_OBJECT
public:
    explicit TRecordOpeners(MainWindowHost& window);

    void ShowKunde(const QString& kundenId);
    bool ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId);
    void ShowArzt(const QString& arztId);
    void ShowMitarbeiter(const QString& mitarbeiterId);
    void ShowUser(const QString& benutzerId);
    void ShowHMKKategorie(const QString& akId, const QString& name);
    void ShowHMKLeistung(const QString& hmlId);
    void ShowDokumentAdd(const DokumentAddContext& context);
    void ShowKundeLoeschen(const QString& kundenId);
    QString GetKundename(const QString& kundenId, int standortId);

private:
    // The record frame with its node under "Aktive Vorgänge"; nullptr when it did not open.
    TFRAME_DEFAULT* openRecordFrame(const QString& name, const QString& frameClass, const QString& nodeCaption);
    TFRAME_DEFAULT* openCustomerCard(const QString& kundenId);
    // Opens the record's frame and, when it has the interface, loads the record; nothing for an empty id.
    template <class Interface, class Load>
    void showRecord(const QString& id, const QString& name, const QString& frameClass, const QString& nodeCaption,
                    Load load);

    MainWindowHost& m_window;
};
