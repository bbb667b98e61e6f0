#pragma once

#include <QObject>
#include <QString>

class Dataset;

// The doctor's extra data for heart groups on "Koronarsport" (form of 2011 and before): a one-row
// dataset (BFD date; EFR, MBL, MPL, MHG, DB1, DB2 numbers; ABR, MED texts of up to 200
// characters) read from the text of HerzgruppenZusatzAngaben. It is loaded on demand; the first
// edit marks it modified, a cancel clears the mark.
class TRezeptHeartGroup : public QObject {
    Q_OBJECT
public:
    explicit TRezeptHeartGroup(QObject* parent = nullptr);

    Dataset& ClientDataSet_Herzgruppe() const { return *m_data; }
    // Each name's value where the text holds it, otherwise an empty date, 0.0 and empty texts.
    void Load(const QString& text);
    bool Loaded() const { return m_loaded; }
    bool Modified() const { return m_modified; }
    // Posts a pending edit and answers the text to store.
    QString Text();
    void Cancel();
    // The text was stored.
    void Committed() { m_modified = false; }

Q_SIGNALS:
    // The user began to change the data.
    void edited();

private:
    Dataset* m_data;
    bool m_loaded = false;
    bool m_modified = false;
    bool m_loading = false;
};
