#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class ReportDesignModel;

// The report's script: functions and start values in JavaScript, with its keywords marked and a
// syntax check that runs nothing.
class ScriptEditor : public QWidget {
    Q_OBJECT
public:
    explicit ScriptEditor(ReportDesignModel& model, QWidget* parent = nullptr);

    // Shows the model's script unless it is the one being typed.
    void refresh();
    QPlainTextEdit& editor() const { return *m_edit; }
    // Inserts text at the cursor (a function from the catalogue).
    void insertText(const QString& text);

    // Empty when the script compiles, otherwise the reason in German.
    static QString CheckScriptSyntax(const QString& script);

private:
    void check();

    ReportDesignModel& m_model;
    QPlainTextEdit* m_edit;
    QLabel* m_result;
    bool m_showing = false;
};
