/*
 * Edits the script of the report model in a plain text field and checks its syntax on request.
 * Each change typed or inserted goes through textChanged into the model, and refresh() brings the
 * model's script back into the field. The flag m_showing separates the two directions, so that
 * showing a script does not write it back. The check compiles the field's current text in an
 * engine of its own.
 */
#include "reports/designer/script_editor.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QJSEngine>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

#include <utility>

#include "data/core/scope_guard.h"
#include "reports/designer/design_model.h"

namespace {

// Keywords, strings and comments of the report's JavaScript.
class ScriptHighlighter : public QSyntaxHighlighter {
public:
    explicit ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        m_keyword.setForeground(QColor(0x00, 0x33, 0x99));
        m_keyword.setFontWeight(QFont::Bold);
        m_string.setForeground(QColor(0x99, 0x33, 0x00));
        m_comment.setForeground(QColor(0x60, 0x80, 0x60));
        m_comment.setFontItalic(true);
    }

protected:
    void highlightBlock(const QString& text) override
    {
        // Static, so the patterns are built once and not for every block that is highlighted.
        static const QRegularExpression keywords(
            QStringLiteral("\\b(function|var|let|const|return|if|else|for|while|do|break|continue|switch|case|"
                           "default|new|true|false|null|undefined|typeof|this)\\b"));
        static const QRegularExpression strings(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'"));
        static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
        // The order decides, since a later format replaces an earlier one on the same characters.
        // In // if "a" the passes first mark the keyword and the string, then the comment pass
        // colours the whole text over them.
        for (const auto& [re, format] :
             {std::pair{&keywords, &m_keyword}, std::pair{&strings, &m_string}, std::pair{&comment, &m_comment}}) {
            auto it = re->globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), *format);
            }
        }
    }

private:
    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
    QTextCharFormat m_comment;
};

} // namespace

ScriptEditor::ScriptEditor(ReportDesignModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_edit(new QPlainTextEdit(this)), m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("ScriptEditor"));
    m_edit->setObjectName(QStringLiteral("Memo_Script"));
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tabs are four spaces wide, measured in the fixed font; the font must therefore be set first.
    m_edit->setTabStopDistance(4 * m_edit->fontMetrics().horizontalAdvance(u' '));
    // The document is the highlighter's parent and deletes it, so no pointer is kept.
    new ScriptHighlighter(m_edit->document());
    auto* check = new QPushButton(QStringLiteral("Syntax &prüfen"), this);
    check->setObjectName(QStringLiteral("BitBtn_CheckScript"));
    m_result->setObjectName(QStringLiteral("Label_ScriptResult"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(check);
    bottom->addWidget(m_result, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(bottom);
    connect(check, &QPushButton::clicked, this, &ScriptEditor::check);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_model.setScript(m_edit->toPlainText());
        // A verdict holds only for the text that was checked, so any change removes it, also one
        // made by refresh().
        m_result->clear();
    });
    refresh();
}

void ScriptEditor::refresh()
{
    const QString& script = m_model.definition().script;
    // Setting equal text again would still move the cursor to the start and empty the undo
    // history.
    if (m_edit->toPlainText() == script)
        return;
    // setPlainText emits textChanged before it returns. The flag keeps that handler from calling
    // setScript, and it is reset when the scope ends.
    ScopedValue showing(m_showing, true);
    m_edit->setPlainText(script);
}

void ScriptEditor::insertText(const QString& text)
{
    // Replaces a selection if there is one. The change reaches the model through textChanged, like
    // typing.
    m_edit->insertPlainText(text);
    m_edit->setFocus();
}

QString ScriptEditor::CheckScriptSyntax(const QString& script)
{
    // The Function constructor compiles the text as a function body and runs none of it.
    QJSEngine engine;
    const QJSValue compiled =
        engine.globalObject().property(QStringLiteral("Function")).callAsConstructor({QJSValue(script)});
    if (!compiled.isError())
        return {};
    const int line = compiled.property(QStringLiteral("lineNumber")).toInt();
    const QString message = compiled.property(QStringLiteral("message")).toString();
    return line > 0 ? QStringLiteral("Zeile %1: %2").arg(line).arg(message) : message;
}

void ScriptEditor::check()
{
    const QString why = CheckScriptSyntax(m_edit->toPlainText());
    m_result->setText(why.isEmpty() ? QStringLiteral("Das Skript ist fehlerfrei.") : why);
}
