#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

class Field;
class QComboBox;
class TFRAME_Rezept_DEFAULT;

// " Abzurechnende Leistung " of a rehabilitation-sport or functional-training prescription: the
// category (RehaKatNr) of the rehabilitation fee catalogue and its position (RehaPosNr), each
// position in its version valid today; rehabilitation sport offers the positions beginning with
// "6", functional training those with "7". Stored values the lists no longer hold are emptied
// (a category to 0) without telling the card of a change.
class TRehaBilledService : public QObject {
    Q_OBJECT
public:
    TRehaBilledService(TFRAME_Rezept_DEFAULT& frame, QComboBox* categories, QComboBox* positions);

    // After a load of the prescription: the lists (categories once per frame) and the check.
    void Load();
    // The positions of the prescription's category.
    void LoadPositions();
    // Empties what the lists no longer hold.
    void Validate();
    // A field of the prescription row changed.
    void FieldChanged(const Field* field);

private:
    Field* RezeptField(const QString& name) const;
    void LoadCategories();
    void FillPositionBox();
    void CategoryChosen(int index);
    void PositionChosen(int index);

    TFRAME_Rezept_DEFAULT& m_frame;
    QComboBox* m_categoryBox;
    QComboBox* m_positionBox;
    bool m_categoriesLoaded = false;
    QList<std::pair<int, QString>> m_categories;
    QList<std::pair<QString, QString>> m_positions;
};
