// The program from its start to its end: the login dialog, then the main window on the demo
// database, in German whatever the workstation's locale.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/session/consent_printer.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "reports/consent/consent_declaration_report.h"
#include "shell/login/login_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "shell/startup/german_desk.h"
#include "shell/startup/startup.h"
#include "support/child_processes.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/shell/program_start.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class StartUp : public ProgramStartTest {};

// The user at the desk: logs in at "Mitte", opens "Nord" beside it, starts the program a second
// time by mistake, and ends the program.
struct DeskUser {
    enum Step { AtLogin, WaitingForWindow, Done } step = AtLogin;
    QString instanceFolder;
    QString caption;
    QString secondStart;
    bool restored = false;
    bool maximized = false;
    bool consentPrinter = false;
    QStringList tabs;
    QTimer poll;

    void act()
    {
        if (step == AtLogin) {
            if (LogInAtTheDialog(S("Mitte"), S("admin"))) {
                step = WaitingForWindow;
            }
            return;
        }
        // The program refuses to end while work lets events run (the poll may fire inside it): the
        // user goes on once the window is idle.
        auto* window = dynamic_cast<TFORM_HF*>(MainWindow());
        if (step != WaitingForWindow || !window || !window->isVisible() || !window->isEnabled() || EventWork::Running())
            return;
        step = Done;
        poll.stop();
        maximized = window->isMaximized();
        consentPrinter = dynamic_cast<ConsentDeclarationReport*>(InstalledConsentPrinter()) != nullptr;
        window->SetSwitchPauses(false);
        window->standorte().OpenStandort(2, S("Nord"), true);
        window->standorte().OpenStandort(1, S("Mitte"), true);
        caption = window->windowTitle();
        // Starting the program again brings this one back instead.
        window->showMinimized();
        QProcessEnvironment env;
        env.insert(S("MOVANTA_INSTANCE_FOLDER"), instanceFolder);
        auto second = StartChildTest(S("SingleInstanceChild.StartTheProgram"), 1, env);
        second->waitForFinished(20000);
        secondStart = QString::fromUtf8(second->readAll());
        restored = QTest::qWaitFor([window] { return !window->isMinimized(); }, 5000);
        for (int i = 0; i < window->TabSet_Standorte()->count(); ++i)
            tabs << window->TabSet_Standorte()->tabText(i);
        window->action("Action_Programmende")->trigger();
    }
};

TEST_F(StartUp, FromTheLoginToTheMainWindowAndTheEnd)
{
    const GermanDesk german(*qApp);
    PresetDialogs dialogs;
    DeskUser user;
    user.instanceFolder = m_folder.path();
    user.poll.setInterval(20);
    QObject::connect(&user.poll, &QTimer::timeout, [&] { user.act(); });
    user.poll.start();
    EXPECT_EQ(StartMovanta(*qApp), 0);
    EXPECT_EQ(user.step, DeskUser::Done);
    EXPECT_TRUE(user.caption.startsWith(S("MOVANTA® - Version [ 0."))) << user.caption.toStdString();
    EXPECT_TRUE(
        user.caption.contains(S(" ] - Benutzer: admin - Standort: Mitte  (SID: 1) - Datenbank: ") + databaseName()))
        << user.caption.toStdString();
    EXPECT_EQ(user.tabs, (QStringList{S(" Mitte "), S(" Nord ")}));
    EXPECT_TRUE(user.secondStart.contains(S("second start ends"))) << user.secondStart.toStdString();
    EXPECT_TRUE(user.restored);
    EXPECT_TRUE(user.maximized);
    EXPECT_EQ(MainWindow(), nullptr) << "the window is gone with the end";
    EXPECT_TRUE(user.consentPrinter) << "consent declarations print through the report";
    EXPECT_EQ(InstalledConsentPrinter(), nullptr);
    for (const auto& shown : dialogs.shown())
        ADD_FAILURE() << shown.text.toStdString() << " / " << shown.caption.toStdString();
}

TEST_F(StartUp, ALoginTypedWhileTheDialogStartsKeepsItsConnection)
{
    // The user logs in as soon as the locations are listed, while the dialog is still busy
    // starting up; the program must go on with an open connection.
    TestLoginServices services;
    TFORM_LOGIN login(&services);
    login.setStatusPauses(false);
    auto* standort = login.findChild<QComboBox*>(S("ComboBox_Standort"));
    QObject::connect(standort->model(), &QAbstractItemModel::rowsInserted, &login, [&] {
        QTimer::singleShot(0, &login, [&] {
            if (login.result() == QDialog::Accepted || !standort->isEnabled())
                return;
            standort->setCurrentIndex(standort->findText(S("Mitte")));
            login.findChild<QLineEdit*>(S("Edit_Benutzername"))->setText(S("admin"));
            login.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(TestPassword());
            login.Login();
        });
    });
    ASSERT_TRUE(ShowActive(login));
    login.Timer_ConnectDB().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.Timer_ConnectDB().isActive(); }, 5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(login.result(), QDialog::Accepted);
    ASSERT_NE(TDM::instance(), nullptr);
    EXPECT_TRUE(TDM::instance()->connection().isOpen());
}

TEST_F(StartUp, CancellingTheLoginEndsWithoutAWindow)
{
    bool sawWindow = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* window = dynamic_cast<TFORM_HF*>(MainWindow()))
            sawWindow = sawWindow || window->isVisible();
        if (auto* login = qobject_cast<TFORM_LOGIN*>(QApplication::activeModalWidget()))
            login->findChild<QPushButton*>(S("BitBtn_Abort"))->click();
    });
    poll.start();
    EXPECT_EQ(StartMovanta(*qApp), 0);
    EXPECT_FALSE(sawWindow);
}

TEST(GermanDesk, GermanWhateverTheWorkstationsLocale)
{
    const QLocale before;
    {
        const GermanDesk german(*qApp);
        ASSERT_TRUE(german.QtTextsLoaded()) << "Qt's German texts (Debian: qt6-translations-l10n)";
        const QDate day(2026, 12, 14);
        EXPECT_EQ(QLocale().toString(day, QLocale::LongFormat), S("Montag, 14. Dezember 2026"));

        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(files.labelText(QFileDialog::LookIn), S("Suchen in:"));
        EXPECT_EQ(files.labelText(QFileDialog::Reject), S("Abbrechen"));

        QWidget desk;
        auto* calendar = new QCalendarWidget(&desk);
        calendar->setSelectedDate(day);
        // Date fields show the whole year, unless their screen chose a format of its own.
        auto* plain = new QDateEdit(day, &desk);
        auto* stamp = new QDateTimeEdit(QDateTime(day, QTime(7, 40)), &desk);
        auto* own = new QDateEdit(day, &desk);
        own->setDisplayFormat(S("dd.MM."));
        ASSERT_TRUE(ShowSettled(desk));
        EXPECT_EQ(calendar->findChild<QToolButton*>(S("qt_calendar_monthbutton"))->text(), S("Dezember"));
        EXPECT_EQ(plain->text(), S("14.12.2026"));
        EXPECT_EQ(stamp->text(), S("14.12.2026 07:40"));
        EXPECT_EQ(own->text(), S("14.12."));
    }
    EXPECT_EQ(QLocale(), before) << "the end restores the locale before";
}

// Qt's file model writes dates and sizes in the workstation's locale ("14 Dec 2026" where none is
// set); the file dialog the program opens shows them in German all the same.
TEST(GermanDesk, TheFileDialogShowsDatesAndSizesInGerman)
{
    const GermanDesk german(*qApp);
    QTemporaryDir folder;
    QFile file(folder.filePath(S("Kunden.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(7, 40)), QFileDevice::FileModificationTime));
    file.close();

    QStringList shown;
    const auto answer = WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        // The user switches to the detailed view, where the columns are.
        QTest::mouseClick(dialog.findChild<QToolButton*>(S("detailModeButton")), Qt::LeftButton);
        auto* view = dialog.findChild<QTreeView*>(S("treeView"));
        const auto row = [&] {
            const QModelIndex root = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(root); ++i) {
                if (view->model()->index(i, 0, root).data().toString() == S("Kunden.csv"))
                    return i;
            }
            return -1;
        };
        if (WaitUntil([&] { return view->isVisible() && row() >= 0; })) {
            const QModelIndex root = view->rootIndex();
            shown = {view->model()->index(row(), 1, root).data().toString(),
                     view->model()->index(row(), 3, root).data().toString()};
        }
        dialog.reject();
    });
    EXPECT_EQ(WidgetDialogs().openFileName(S("Dokument hinzufügen"), folder.path(), {}), QString());
    EXPECT_EQ(shown, (QStringList{S("1,50 KiB"), S("14.12.2026 07:40")}));
}

// The export's use: the name proposed in the filter preselected, the user choosing the other
// filter and typing a name of his own without its extension.
TEST(GermanDesk, TheSaveDialogProposesItsNameAndAnswersTheUsersChoice)
{
    const GermanDesk german(*qApp);
    QTemporaryDir folder;
    QString proposed;
    const auto answer = WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(S("fileNameEdit"));
        proposed = name->text();
        QTest::keyClick(dialog.findChild<QComboBox*>(S("fileTypeCombo")), Qt::Key_Up);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, S("Liste"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QString filter = S("HTML (*.html)");
    EXPECT_EQ(WidgetDialogs().saveFileName(S("Exportieren"), folder.filePath(S("Kunden.csv")),
                                           S("CSV (*.csv);;HTML (*.html)"), &filter),
              folder.filePath(S("Liste.csv")))
        << "the ending of the filter the user ended on";
    EXPECT_EQ(proposed, S("Kunden.html"));
    EXPECT_EQ(filter, S("CSV (*.csv)"));
}

// A name typed without an ending is saved with the ending of the filter shown, as desktop programs
// do; a name with one, or a filter of any file, keeps what was typed.
TEST(GermanDesk, ANameTypedWithoutEndingTakesTheFiltersEnding)
{
    const GermanDesk german(*qApp);
    QTemporaryDir folder;
    const struct {
        const char* filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Movanta Exportdatei (xml) (*.xml)", "keller", "keller.xml"},
        {"PDF-Dateien (*.pdf)", "tagesliste_heute", "tagesliste_heute.pdf"},
        {"DTA-Dateien (*.xml);;alle Dateien (*)", "lastschrift", "lastschrift.xml"},
        {"CSV-Datei (*.csv *.txt)", "liste", "liste.csv"},
        {"PDF-Dateien (*.pdf)", "bericht.v2", "bericht.v2"},
        {"alle Dateien (*)", "notiz", "notiz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto answer = WhenUp<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(S("fileNameEdit"));
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, S(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(WidgetDialogs().saveFileName(S("Exportieren"), folder.path(), S(c.filter)),
                  folder.filePath(S(c.saved)));
    }
}

// The ending comes before the question about a file of that name: typing "keller" where
// "keller.xml" lies asks before it is replaced, and "Nein" keeps the user in the dialog.
TEST(GermanDesk, TheEndingAddedIsAskedAboutWhenItsFileExists)
{
    const GermanDesk german(*qApp);
    QTemporaryDir folder;
    QFile existing(folder.filePath(S("keller.xml")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bool asked = false;
    bool stayedOpen = false;
    const auto answer = WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(S("fileNameEdit"));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, S("keller"));
        const auto replace = WhenUp<QMessageBox>([&](QMessageBox& box) {
            asked = true;
            box.button(QMessageBox::No)->click();
        });
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_EQ(WidgetDialogs().saveFileName(S("Exportieren"), folder.path(), S("Movanta Exportdatei (xml) (*.xml)")),
              QString());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayedOpen);
}

// A typed name with wildcards filters the list, as in other file dialogs, and saves nothing: the
// export never writes a file named "*".
TEST(GermanDesk, AWildcardTypedInTheSaveDialogFiltersTheList)
{
    const GermanDesk german(*qApp);
    QTemporaryDir folder;
    for (const char* name : {"Kunden.csv", "Liste.html"}) {
        QFile file(folder.filePath(S(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    bool stayedOpen = false;
    const auto answer = WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(S("fileNameEdit"));
        auto* view = dialog.findChild<QListView*>(S("listView"));
        const auto shown = [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(root); ++i)
                if (!view->isRowHidden(i))
                    names << view->model()->index(i, 0, root).data().toString();
            names.sort();
            return names;
        };
        for (const char* pattern : {"*", "*.csv"}) {
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, S(pattern));
            QTest::keyClick(name, Qt::Key_Return);
        }
        stayedOpen = dialog.isVisible();
        WaitUntil([&] { return shown() == QStringList{S("Kunden.csv")}; });
        listed = shown();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, S("Neu.csv"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QString filter = S("Alle Dateien (*)");
    EXPECT_EQ(WidgetDialogs().saveFileName(S("Exportieren"), folder.path(), S("Alle Dateien (*)"), &filter),
              folder.filePath(S("Neu.csv")));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(listed, QStringList{S("Kunden.csv")});
    EXPECT_FALSE(QFile::exists(folder.filePath(S("*"))));
}

} // namespace
