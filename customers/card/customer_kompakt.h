#pragma once

// TFRAME_Kunde_Kompakt ("Kunde kompakt", the customer in brief): the compact customer header of the
// card's sheets.

#include <QFrame>
#include <QString>

class QLabel;

// The compact customer header at the top of the card's sheets "Rezepte", "Verträge",
// "Anamnese", "Dokumente" and "Etiketten": the person line and the address lines.
class TFRAME_Kunde_Kompakt : public QFrame {
    Q_OBJECT
public:
    explicit TFRAME_Kunde_Kompakt(QWidget* parent = nullptr);

    void SetKunde(const QString& person, const QString& anschrift);
    QLabel* Label_Person() const { return m_person; }
    QLabel* Label_Anschrift() const { return m_anschrift; }

private:
    QLabel* m_person;
    QLabel* m_anschrift;
};
