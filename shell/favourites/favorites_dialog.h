#pragma once

#include <QDialog>

#include <memory>

#include "shell/favourites/favorites.h"

class QTreeWidget;

namespace Ui {
class TForm_DLG_Favoritenverwaltung;
}

// "Favoritenverwaltung": orders and deletes the favourites; the list changes only on "OK".
class TForm_DLG_Favoritenverwaltung : public QDialog {
    Q_OBJECT
public:
    TForm_DLG_Favoritenverwaltung(TMainFormComponents components, QWidget* parent = nullptr);
    ~TForm_DLG_Favoritenverwaltung() override;

    // Shows the list's favourites; an empty list says "Keine Favoritenliste vorhanden!" and
    // answers false.
    bool SetFavorites(const TZorvDevMovantaFavorites& list);
    void FillList();
    // Replaces the list's entries by the shown ones in their order; false when one of them could
    // not be taken over (its action is gone or its text empty).
    bool ApplyToList(TZorvDevMovantaFavorites& list);
    // Asks, then removes the selected favourite.
    void DeleteSelected();

    QTreeWidget* ListView_Favoriten() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TForm_DLG_Favoritenverwaltung> m_ui;
    TMainFormComponents m_components;
    const TZorvDevMovantaFavorites* m_list = nullptr;
};
