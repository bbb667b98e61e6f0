#pragma once

// TFRAME_DEFAULT_FORM ("Formular", an editing screen): the older editing base.

#include <QList>
#include <QPointer>

#include <memory>

#include "shell/frames/frame_default.h"

class QAction;
class QToolBar;

namespace Ui {
class TFRAME_DEFAULT_FORM;
}

// The older editing base: the title bar stays, a toolbar at the bottom holds the save-all action
// over the datasets the screen lists in ChildDataSets.
class TFRAME_DEFAULT_FORM : public TFRAME_DEFAULT {
    Q_OBJECT
public:
    explicit TFRAME_DEFAULT_FORM(QObject* owner = nullptr);
    ~TFRAME_DEFAULT_FORM() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_DEFAULT_FORM"); }
    QString ClassName() const override { return StaticClassName(); }

    // The datasets the save-all action posts, in this order (not owned).
    QList<QPointer<Dataset>>& ChildDataSets() { return m_childDataSets; }

    QAction* Action_SaveAllDataSets() const;
    QToolBar* ToolBar_Bottom() const;
    // Where the screen puts its controls (above the toolbar).
    QWidget* FormClient() const;

    // Posts every listed dataset in edit or insert state; when one was posted every frame of the
    // location reads its data again. A failing post stops there and refreshes nothing.
    void Action_SaveAllDataSetsExecute();

    // Opens a closed dataset on the rows of the table whose keyColumn holds key (only current rows
    // when asked); true exactly when it holds one record. An open or missing dataset: false,
    // untouched. Table and column are names of the program, never outside text.
    static bool OpenRecordByKey(Dataset* dataset, const QString& table, bool onlyCurrent, const QString& key,
                                const QString& keyColumn);

private:
    std::unique_ptr<Ui::TFRAME_DEFAULT_FORM> m_ui;
    QList<QPointer<Dataset>> m_childDataSets;
};
