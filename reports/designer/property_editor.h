#pragma once

#include <QStringList>
#include <QWidget>

class PropertyForm;
class QLabel;
class QStackedWidget;
class ReportDesignModel;

// The properties of what is selected: one object (position, size, font, alignment, frame,
// display format, expression, picture source, barcode, chart), a band (height, dataset, master,
// conditions, print options) or, with nothing selected, the page (paper and margins). Every
// change is an edit of the design model.
class PropertyEditor : public QWidget {
    Q_OBJECT
public:
    explicit PropertyEditor(ReportDesignModel& model, QWidget* parent = nullptr);
    ~PropertyEditor() override;

    // Objects win over the band; with neither the page is shown.
    void showSelection(const QStringList& objects, const QString& band, int page);
    // Shows the model's values again (after an edit, undo or redo).
    void refresh();
    // The names offered for datasets (the frame's datasets).
    void setDataSetNames(const QStringList& names);
    // Puts the cursor into the selected object's text or expression.
    void focusContent();

    PropertyForm& objectForm() const { return *m_objectForm; }
    PropertyForm& bandForm() const { return *m_bandForm; }
    PropertyForm& pageForm() const { return *m_pageForm; }

private:
    void objectEdited(const QString& key, const QVariant& value);
    void bandEdited(const QString& key, const QVariant& value);
    void pageEdited(const QString& key, const QVariant& value);
    void renameTo(PropertyForm& form, QString oldName, const QString& newName);

    ReportDesignModel& m_model;
    QStackedWidget* m_stack;
    QLabel* m_title;
    QLabel* m_several;
    PropertyForm* m_objectForm;
    PropertyForm* m_bandForm;
    PropertyForm* m_pageForm;
    QStringList m_objects;
    QString m_band;
    int m_page = 0;
    QStringList m_dataSets;
};
