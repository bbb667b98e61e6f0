/*
 * Shows message boxes, input prompts and file dialogs through a replaceable service, and runs
 * modal dialogs that can be answered by presets instead of the user. The Show functions and
 * AskYesNo call Dialogs(), a wrapper that marks the time as waiting for the user and passes the
 * call to the service in g_service or, when that is null, to the Qt widget implementation.
 * RunModal goes round the service: it looks for a reply preset for the dialog's class, then for
 * the general one, and only then executes the dialog. The service pointer and the presets are
 * shared by the whole process and stay set until they are replaced or reset.
 */
#include "data/core/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>
#include <unordered_map>

#include "data/core/user_waits.h"

namespace {
// The title bar's icon, its three buttons and its margins, each at least this wide.
constexpr int kTitleBarItems = 5;
constexpr int kTitleBarItemWidth = 24;

QString defaultCaption(DlgType type)
{
    switch (type) {
    case DlgType::Information:
        return QStringLiteral("Information");
    case DlgType::Warning:
        return QStringLiteral("Warnung");
    case DlgType::Error:
        return QStringLiteral("Fehler");
    case DlgType::Confirmation:
        return QStringLiteral("Bestätigen");
    case DlgType::Hint:
        return QStringLiteral("Hinweis");
    case DlgType::Plain:
        break;
    }
    // Reached for Plain: such a box is titled with the program's name.
    return QStringLiteral("Movanta");
}

// The window manager draws the title in its own, often bold, font beside the icon and buttons of
// the title bar and cuts what does not fit ("Schlie… tigen"): a short text must not make the box
// narrower than its title needs.
void makeRoomForTitle(QMessageBox& box)
{
    // Bold is assumed because it is the wider case; a title drawn lighter then has room to spare.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The style's title bar height stands in for the width of one item, with the constant as lower
    // bound. A height of 30 reserves 5 * 30 = 150 pixels beside the text; a height of 18 is raised
    // to 24 and reserves 120.
    const int bar = std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box), kTitleBarItemWidth);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarItems * bar;
    // QMessageBox works out its size from its layout, so the width is forced from inside: a spacer
    // without height in a new last row, across all columns. With another kind of layout the box
    // stays as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// Ties an answer to its German label (UTF-8, "&" marks the shortcut key) and to Qt's button role.
// The role also decides in message() whether the answer can stand for closing the box.
struct ButtonEntry {
    DlgButton button;
    const char* text;
    QMessageBox::ButtonRole role;
};
// In the order the boxes show them.
constexpr ButtonEntry kButtonEntries[] = {
    {DlgButton::Yes, "&Ja", QMessageBox::YesRole},
    {DlgButton::No, "&Nein", QMessageBox::NoRole},
    {DlgButton::Ok, "OK", QMessageBox::AcceptRole},
    {DlgButton::Cancel, "Abbrechen", QMessageBox::RejectRole},
    {DlgButton::Abort, "&Abbrechen", QMessageBox::RejectRole},
    {DlgButton::Retry, "&Wiederholen", QMessageBox::AcceptRole},
    {DlgButton::Ignore, "&Ignorieren", QMessageBox::AcceptRole},
    {DlgButton::YesToAll, "Ja, &alle", QMessageBox::YesRole},
};

// A window that stays on top (the on-screen signature pad) would hide a box shown beside it.
bool stayOnTopWindowShown()
{
    // Hidden windows still count as top-level widgets, hence the check for visibility.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

// The size and date columns of the file dialog as the program writes them elsewhere.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces only the displayed text of two columns; other roles and columns pass through, so
    // icons and alignment stay those of the file model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            // Folders show no size. For files the default locale sets the decimal sign: 1536 bytes
            // read "1,50 KiB" in German.
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        case kDateColumn:
            return QLocale().toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // Column numbers of QFileSystemModel: name 0, size 1, type 2, date 3.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Qt's dialog would take a typed name with wildcards ("*", "*.csv") as the name of the file; as in
// other file dialogs it filters the list instead, and the dialog stays open.
class FileDialogWithPatterns : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Reads the typed name from the line edit inside Qt's own dialog, found by its object name. If
    // it is not found, the text counts as empty and the dialog is accepted as usual.
    void accept() override
    {
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = typed ? typed->text().trimmed() : QString();
        if (!text.contains(u'*') && !text.contains(u'?')) {
            QFileDialog::accept();
            return;
        }
        const auto* proxy = proxyModel();
        // The file model lies behind the proxy that runFileDialog sets, so it is reached through
        // sourceModel(). "*.csv *.txt" becomes two filters. QFileDialog::accept() is not called on
        // this path, which is what keeps the dialog open.
        if (auto* files = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : nullptr))
            files->setNameFilters(text.split(u' ', Qt::SkipEmptyParts));
    }
};

// The implementation with real widgets. Its dialogs take the active window as parent; without one
// they open as windows of their own.
class WidgetDialogService : public DialogService {
public:
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels, DlgButton defaultButton) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption.isEmpty() ? defaultCaption(type) : caption);
        box.setText(text);
        switch (type) {
        case DlgType::Information:
        case DlgType::Hint:
            box.setIcon(QMessageBox::Information);
            break;
        case DlgType::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case DlgType::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case DlgType::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        case DlgType::Plain:
            break;
        }
        // A box asked for without buttons still gets OK, so that the user has something to answer
        // with.
        if (buttons == DlgButtons())
            buttons = DlgButton::Ok;
        // The buttons are added with their own texts and roles, so the answer is found through the
        // clicked button and not through the result of exec().
        QHash<QAbstractButton*, DlgButton> map;
        DlgButton escapeAnswer = DlgButton::None;
        for (const ButtonEntry& e : kButtonEntries) {
            if (!buttons.testFlag(e.button))
                continue;
            QPushButton* b = box.addButton(labels.value(e.button, QString::fromUtf8(e.text)), e.role);
            map.insert(b, e.button);
            if (e.button == defaultButton)
                box.setDefaultButton(b);
            // The last match in table order wins: Yes and No give No, while Yes, No and Cancel
            // give Cancel, which stands after No in the table.
            if (e.role == QMessageBox::RejectRole || e.button == DlgButton::No)
                escapeAnswer = e.button;
        }
        // Must follow setWindowTitle(), because the title is measured here.
        makeRoomForTitle(box);
        // Set before exec(), since changing window flags hides a widget that is already shown.
        if (stayOnTopWindowShown())
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        if (QAbstractButton* clicked = box.clickedButton(); clicked && map.contains(clicked))
            return map.value(clicked);
        // No button was clicked, so the box was closed in another way: the declining answer counts
        // if the box has one.
        if (escapeAnswer != DlgButton::None)
            return escapeAnswer;
        // A box with OK alone answers OK however it was closed. The map is empty only if none of
        // the requested flags is in the table.
        return map.isEmpty() ? DlgButton::Ok : map.begin().value();
    }

    // Runs a dialog the caller has built, so text, buttons and labels are not needed here. The
    // dialog must finish with the DlgButton value as its result code; reject() yields 0, which is
    // answered as Cancel.
    DlgButton question(QDialog& box, const QString&, DlgButtons, const DlgButtonLabels&) override
    {
        const int result = box.exec();
        return result == QDialog::Rejected ? DlgButton::Cancel : static_cast<DlgButton>(result);
    }

    // Cancelling gives nullopt, which callers can tell from an empty text confirmed with OK.
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(initial);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        FileDialogWithPatterns dialog(QApplication::activeWindow(), caption, folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return runFileDialog(dialog, nullptr);
    }

    // `selectedFilter` may be null. Otherwise it goes in as the filter to preselect and comes back
    // as the one chosen; after a cancel it keeps its old value.
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override
    {
        FileDialogWithPatterns dialog(QApplication::activeWindow(), caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt adds the ending before it asks about overwriting a file of that name.
        dialog.setDefaultSuffix(
            NameFilterSuffix(ShownNameFilter(filter, selectedFilter ? *selectedFilter : QString())));
        // Keeps the ending in step with the filter: after a change from "CSV (*.csv)" to "Text
        // (*.txt)", the typed name "liste" is saved as "liste.txt".
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& chosen) { dialog.setDefaultSuffix(NameFilterSuffix(chosen)); });
        return runFileDialog(dialog, selectedFilter);
    }

    QString folderName(const QString& caption, const QString& folder) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return runFileDialog(dialog, nullptr);
    }

private:
    // Qt's own dialog, never the desktop's: both write dates and sizes in the workstation's locale,
    // English where none is set, and only Qt's lets the program show them in German.
    static QString runFileDialog(QFileDialog& dialog, QString* selectedFilter)
    {
        // Comes before the proxy model, which takes effect only in Qt's own widget dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The dialog owns the proxy as its child and deletes it.
        dialog.setProxyModel(new GermanFileColumns(&dialog));
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        // value(0) gives an empty string for an empty list, the same answer as a cancel.
        return dialog.selectedFiles().value(0);
    }
};

// Not owned; null means the widget implementation.
DialogService* g_service = nullptr;

// Hands every box to the installed service, timed as a wait for the user.
class UserWaitDialogService : public DialogService {
public:
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels, DlgButton defaultButton) override
    {
        // Lives until the end of the scope, so the wait covers the whole call and also ends when
        // the service throws.
        const WaitingForUser waiting;
        return installed().message(type, caption, text, buttons, labels, defaultButton);
    }
    DlgButton question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels) override
    {
        const WaitingForUser waiting;
        return installed().question(box, text, buttons, labels);
    }
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override
    {
        const WaitingForUser waiting;
        return installed().inputText(caption, prompt, initial);
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        const WaitingForUser waiting;
        return installed().openFileName(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override
    {
        const WaitingForUser waiting;
        return installed().saveFileName(caption, folder, filter, selectedFilter);
    }
    QString folderName(const QString& caption, const QString& folder) override
    {
        const WaitingForUser waiting;
        return installed().folderName(caption, folder);
    }

private:
    // Looked up on each call, so a newly installed service takes effect even for a reference to
    // Dialogs() that was obtained earlier.
    static DialogService& installed() { return g_service ? *g_service : WidgetDialogs(); }
};
} // namespace

QString NameFilterSuffix(const QString& nameFilter)
{
    // The patterns stand in the last brackets: "Movanta Exportdatei (xml) (*.xml)".
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    const qsizetype close = nameFilter.lastIndexOf(u')');
    // For "CSV (*.csv)" the brackets are at 4 and 10, so mid(5, 5) gives "*.csv". Without a proper
    // pair of brackets the whole text is taken as the patterns.
    const QString patterns =
        open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter.trimmed();
    // Only the first pattern counts: "Bilder (*.png *.jpg)" gives "png".
    const QString first = patterns.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = first.mid(2);
    // An ending that is itself a pattern cannot be appended to a name: "*.*" leaves "*" here and
    // gives no suffix.
    if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'['))
        return {};
    return suffix;
}

// With "CSV (*.csv)", "/tmp/liste" becomes "/tmp/liste.csv" and "/tmp/liste.v2" stays. Only the
// file name is searched for a dot, so "/a.b/liste" still gets the ending. A path that ends in a
// slash names a folder and is left alone.
QString WithNameFilterSuffix(const QString& path, const QString& nameFilter)
{
    const QString suffix = NameFilterSuffix(nameFilter);
    // As Qt's dialog: a name with any dot keeps what was typed.
    if (path.isEmpty() || suffix.isEmpty() || path.endsWith(u'/') || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

// The preselected filter must equal a whole entry of the ";;" list; otherwise the first entry
// counts, or an empty string if the list has none.
QString ShownNameFilter(const QString& filter, const QString& preselected)
{
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    return filters.contains(preselected) ? preselected : filters.value(0);
}

DialogService& WidgetDialogs()
{
    static WidgetDialogService widgets;
    return widgets;
}

DialogService& Dialogs()
{
    static UserWaitDialogService timed;
    return timed;
}

// The text keeps its "&" marker. A value that is not in the table, such as None or a combination
// of flags, gives an empty string.
QString DlgButtonText(DlgButton button)
{
    for (const ButtonEntry& e : kButtonEntries) {
        if (e.button == button)
            return QString::fromUtf8(e.text);
    }
    return {};
}

// The caller keeps ownership: the service must outlive its use here or be taken out with nullptr.
// Never pass Dialogs() itself, since the wrapper would then call itself without end.
void SetDialogService(DialogService* service)
{
    g_service = service;
}

void ShowPlain(const QString& text)
{
    Dialogs().message(DlgType::Plain, {}, text, DlgButton::Ok);
}

void ShowInfo(const QString& text, const QString& caption)
{
    Dialogs().message(DlgType::Information, caption, text, DlgButton::Ok);
}

void ShowWarning(const QString& text, const QString& caption)
{
    Dialogs().message(DlgType::Warning, caption, text, DlgButton::Ok);
}

void ShowError(const QString& text, const QString& caption)
{
    Dialogs().message(DlgType::Error, caption, text, DlgButton::Ok);
}

void ShowHint(const QString& text)
{
    Dialogs().message(DlgType::Hint, {}, text, DlgButton::Ok);
}

// Only a clear Yes gives true; a box closed without a click answers No and so gives false.
bool AskYesNo(const QString& text, const QString& caption, DlgButton defaultButton)
{
    return Dialogs().message(DlgType::Confirmation, caption, text, DlgButton::Yes | DlgButton::No, {}, defaultButton) ==
           DlgButton::Yes;
}

namespace {
// A reply for the exact class goes before `any`; an empty `any` means that no general reply is
// set.
struct ModalPresets {
    std::unordered_map<std::type_index, ModalReply> byClass;
    ModalReply any;
};
// Created on first use, so presets can be set regardless of the order in which static objects are
// initialised.
ModalPresets& modalPresets()
{
    static ModalPresets presets;
    return presets;
}
} // namespace

// typeid on the reference yields the dialog's actual class, so a preset for a base class does not
// match a class derived from it. With a preset the dialog is not executed: the reply receives it,
// can fill it in, and its return value stands for the result of exec().
int RunModal(QDialog& dialog)
{
    const WaitingForUser waiting;
    ModalPresets& presets = modalPresets();
    if (const auto it = presets.byClass.find(typeid(dialog)); it != presets.byClass.end())
        return it->second(dialog);
    if (presets.any)
        return presets.any(dialog);
    return dialog.exec();
}

// Replaces an earlier reply for the class; an empty reply removes it, so that RunModal never finds
// an entry it cannot call.
void PresetModal(std::type_index dialogClass, ModalReply reply)
{
    if (reply)
        modalPresets().byClass.insert_or_assign(dialogClass, std::move(reply));
    else
        modalPresets().byClass.erase(dialogClass);
}

void PresetAnyModal(ModalReply reply)
{
    modalPresets().any = std::move(reply);
}

// Drops the replies by class and the general one together, after which RunModal executes dialogs
// again.
void ResetModalPresets()
{
    modalPresets() = {};
}
