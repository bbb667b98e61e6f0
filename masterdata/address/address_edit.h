#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "data/dataset/dataset.h"
#include "masterdata/record/address_record.h"
#include "shell/frames/frame_default.h"

class PlaceBox;

namespace Ui {
class TFrame_AddressEdit;
}

// One postal address of tab_adressen (street, postcode, place, country), embedded in a host
// frame's panel. The host says which address to show and when to save or abandon it; the
// outcome of a save is SaveResult/SaveMessage, and the host's OnChildSave or OnChildCancel runs.
// The postcode finds the places, the place decides the country. The frame is created disabled.
class TFrame_AddressEdit : public QWidget {
    Q_OBJECT
public:
    // A snapshot of the address being written.
    using TAdressData = AddressRow;

    // SaveResult values.
    static constexpr int SaveOk = 0;
    static constexpr int SavePostcodeProblem = 3;
    static constexpr int SaveChoosePlace = 4;
    static constexpr int SaveNoPlace = 5;

    explicit TFrame_AddressEdit(TFRAME_DEFAULT* hostFrame, QWidget* parent = nullptr);
    ~TFrame_AddressEdit() override;

    static QString StaticClassName() { return QStringLiteral("TFrame_AddressEdit"); }

    // Shows the address (an empty id or "0": a new one); true.
    bool LoadAddress(const QString& adressId, int standort);
    // The location the host works in; 0 is the location open in the main window.
    void SetStandortID(int standort) { m_standortOverride = standort; }
    // Saves a pending edit; SaveResult and SaveMessage tell the outcome. Database errors are raised
    // with the edit left as it was.
    void Button_SaveAddressClick();
    // Drops a pending edit and releases the address.
    void Button_CancelClick();
    // Deletes every row of the address at the location; false for an empty id or when another
    // user holds the address.
    bool DeleteAddress(const QString& adressId, int standort);
    // The values shown become an unsaved new address (after the owner failed to save).
    void RestartAsNewAddress();

    int SaveResult() const { return m_saveResult; }
    const QString& SaveMessage() const { return m_saveMessage; }
    bool IsNewAddress() const { return m_isNewAddress; }
    bool IsLocked() const { return m_isLocked; }
    bool IsLoading() const { return m_isLoading; }
    int StandortOverride() const { return m_standortOverride; }
    TFRAME_DEFAULT* HostFrame() const { return m_hostFrame; }
    // The address shown; a new address has its id once saved.
    QString AdressID() const { return m_adressId; }
    // Edit or insert state: something waits to be saved.
    bool Editing() const;
    Dataset& ADOQuery_Address() { return m_address; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LookupOrtByPLZ();
    void SelectCountryOfOrt();
    QString GetPLZOfOrt() const;
    void ShowPLZOfOrt();
    void ADOQuery_AddressBeforeEdit();
    void Edit_PLZChange();
    void DBLookupComboBox_OrtCloseUp();

    bool startEdit();
    void setField(const QString& name, const QVariant& value);
    void openCountries(const QString& sql);
    void showCountry();
    void releaseLock();
    void writeAddress(const TAdressData& data, const QString& reservedId);
    int currentStandort() const;

    std::unique_ptr<Ui::TFrame_AddressEdit> m_ui;
    QPointer<TFRAME_DEFAULT> m_hostFrame;
    Dataset m_address;
    Dataset m_laender;
    PlaceBox* m_places;
    QString m_adressId;
    int m_standort = 0; // the location of the address shown
    int m_standortOverride = 0;
    int m_saveResult = SaveOk;
    QString m_saveMessage;
    bool m_isNewAddress = true;
    bool m_isLocked = false;
    bool m_isLoading = false;
};
