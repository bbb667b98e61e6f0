#pragma once

#include <QFrame>
#include <QPointer>

class QAction;
class QLineEdit;
class TZorvDevTabsControl;

// The letter tabs under the customer list and the services overview: "A" to "Z" and " Alle ".
// Choosing a letter clears the list's search edit and runs its search; " Alle " keeps the search
// text and runs the search. The list reads the chosen tab when it builds its statement
// (NameCondition). " Alle " is selected at the start.
class TFrame_FilterTabSet : public QFrame {
    Q_OBJECT
public:
    // The list frame owns the tab set; the search edit and action are the list's.
    TFrame_FilterTabSet(QWidget* listFrame, QLineEdit* searchEdit, QAction* searchAction);
    ~TFrame_FilterTabSet() override;

    static QString AllCaption() { return QStringLiteral(" Alle "); }

    TZorvDevTabsControl* FilterTabSet() const { return m_tabs; }
    // Selects a tab without running the search.
    void SetTabIndex(int index);
    int TabIndex() const;
    // The caption of the selected tab ("A" ... "Z" or " Alle ").
    QString SelectedCaption() const;
    // "AND " + the name-initial condition of the chosen letter (on Name_2 of the alias when
    // given); empty for " Alle ".
    QString NameCondition(const QString& alias = {}) const;

    // The change handling of the tabs.
    void FilterTabSetChange(int tabIndex);

private:
    TZorvDevTabsControl* m_tabs;
    QPointer<QLineEdit> m_searchEdit;
    QPointer<QAction> m_searchAction;
    bool m_building = false;
};
