// Dates typed into the shared date boxes: the picker on a field and the plain box take the text
// whole, whichever way the user goes on, and text that is no complete date stays in the box with
// a message while nothing changes. Each screen that uses the boxes unchanged relies on these.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/calendar/date_box.h"
#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "support/date_typing.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/waiting.h"

namespace {

const QDate shownBefore(2027, 6, 30);

struct Form {
    const char* typed;
    QDate shown; // invalid: the box is empty (NULL)
    QDate taken;
};

// The forms a user types: over a date, a day the shown month lacks, short parts, digits alone,
// into an empty box.
const Form forms[] = {
    {"01.12.2026", shownBefore, QDate(2026, 12, 1)}, {"31.07.2027", shownBefore, QDate(2027, 7, 31)},
    {"1.2.2026", shownBefore, QDate(2026, 2, 1)},    {"01122026", shownBefore, QDate(2026, 12, 1)},
    {"15.03.2026", QDate(), QDate(2026, 3, 15)},
};

const AfterTyping ways[] = {AfterTyping::Tab, AfterTyping::Return, AfterTyping::ClickElsewhere, AfterTyping::Save};

// A screen with a field before and after the box and a toolbar save that leaves the focus where
// it is.
class TypedDateScreen {
public:
    explicit TypedDateScreen(QWidget* box) : m_box(box)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        save->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(save);
        window.resize(300, 160);
    }
    void finish(AfterTyping way)
    {
        switch (way) {
        case AfterTyping::Tab:
            QTest::keyClick(m_box, Qt::Key_Tab);
            break;
        case AfterTyping::Return:
            QTest::keyClick(m_box, Qt::Key_Return);
            break;
        case AfterTyping::ClickElsewhere:
            ClickInto(after);
            break;
        case AfterTyping::Save:
            ClickInto(save);
            break;
        }
        QApplication::processEvents(); // a message once the focus has moved on comes queued
    }

    QWidget window;
    QLineEdit* before = new QLineEdit;
    QLineEdit* after = new QLineEdit;
    QToolButton* save = new QToolButton;

private:
    QWidget* m_box;
};

class TypedDatePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataset.addField(QStringLiteral("Datum"), FieldType::Date);
        dataset.createDataSet();
        dataset.append();
        dataset.post();
        QObject::connect(&dataset, &Dataset::fieldChanged, [this](Field* f) {
            if (f == &field())
                written << field().asDate();
        });
    }
    void show(const QDate& date)
    {
        dataset.edit();
        field().setValue(date.isValid() ? QVariant(date) : QVariant());
        dataset.post();
        picker = new TZorvDevDbDateTimePicker;
        picker->SetDataSource(&dataset);
        picker->SetDataField(QStringLiteral("Datum"));
        screen = std::make_unique<TypedDateScreen>(picker);
        QObject::connect(screen->save, &QToolButton::clicked, [this] {
            try {
                dataset.post();
            } catch (const DataError& e) {
                saveRefused = e.message();
            }
        });
        written.clear();
    }
    Field& field() const { return dataset.fieldByName(QStringLiteral("Datum")); }

    PresetDialogs dialogs;
    Dataset dataset;
    TZorvDevDbDateTimePicker* picker = nullptr;
    std::unique_ptr<TypedDateScreen> screen;
    QList<QDate> written;
    QString saveRefused;
};

TEST_F(TypedDatePicker, TypedDatesReachTheFieldWhole)
{
    for (const Form& form : forms) {
        for (const AfterTyping way : ways) {
            SCOPED_TRACE(std::string(form.typed) + " + " + AfterTypingName(way));
            show(form.shown);
            ASSERT_TRUE(TypeIntoDateBox(picker, QString::fromLatin1(form.typed)));
            screen->finish(way);
            if (way != AfterTyping::Save)
                dataset.post(); // the screen's save after the user went on
            EXPECT_EQ(dataset.state(), DatasetState::Browse);
            EXPECT_EQ(field().asDate(), form.taken);
            // One write, of the whole date: no part of it reached the field on the way.
            EXPECT_EQ(written, QList<QDate>{form.taken});
            EXPECT_EQ(picker->text(), form.taken.toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_TRUE(dialogs.shown().empty());
            written.clear();
            screen.reset();
        }
    }
}

TEST_F(TypedDatePicker, TextThatIsNoCompleteDateStaysInTheBoxAndRefusesTheSave)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"01.12.26", "„01.12.26“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben."},
        {"01.12.", "„01.12.“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben."},
        {"31.06.2027", "„31.06.2027“ ist kein gültiges Datum. Bitte als TT.MM.JJJJ eingeben."},
    };
    for (const auto& c : cases) {
        for (const AfterTyping way : ways) {
            SCOPED_TRACE(std::string(c.typed) + " + " + AfterTypingName(way));
            show(shownBefore);
            dialogs.clear();
            saveRefused.clear();
            ASSERT_TRUE(TypeIntoDateBox(picker, QString::fromUtf8(c.typed)));
            screen->finish(way);
            if (way == AfterTyping::Save) {
                EXPECT_EQ(saveRefused, QString::fromUtf8(c.message));
            } else {
                ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown().empty(); }));
                EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
                EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.message));
                EXPECT_THROW(dataset.post(), DataError); // the screen's save
            }
            // The user is back in the box with the text as typed; the field kept its date.
            EXPECT_TRUE(WaitUntil([this] { return picker->hasFocus(); }));
            EXPECT_EQ(picker->text(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(written.isEmpty());
            EXPECT_EQ(field().asDate(), shownBefore);
            EXPECT_EQ(dialogs.shown().size(), way == AfterTyping::Save ? 0u : 1u);

            // Corrected, it is taken.
            ASSERT_TRUE(TypeIntoDateBox(picker, QStringLiteral("01.12.2026")));
            QTest::keyClick(picker, Qt::Key_Tab);
            dataset.post();
            EXPECT_EQ(field().asDate(), QDate(2026, 12, 1));
            written.clear();
            screen.reset();
        }
    }
}

// A box whose screen takes two-digit years reads them by its rule; four digits still count.
TEST_F(TypedDatePicker, TwoDigitYearsWhereTheScreenTakesThem)
{
    const std::pair<const char*, QDate> cases[] = {
        {"01.12.26", QDate(2026, 12, 1)},
        {"01.12.69", QDate(2069, 12, 1)},
        {"01.12.70", QDate(1970, 12, 1)},
        {"01.12.2026", QDate(2026, 12, 1)},
    };
    for (const auto& [typed, taken] : cases) {
        SCOPED_TRACE(typed);
        show(shownBefore);
        picker->SetTwoDigitYears(TwoDigitYears::Allowed);
        ASSERT_TRUE(TypeIntoDateBox(picker, QString::fromLatin1(typed)));
        screen->finish(AfterTyping::Tab);
        dataset.post();
        EXPECT_EQ(field().asDate(), taken);
        screen.reset();
    }
}

// Deleting the date is the user's own clearing: where the field may be empty it is, else the
// picker's message keeps him in the box.
TEST_F(TypedDatePicker, ADeletedDateClearsWhereTheFieldMayBeEmpty)
{
    show(shownBefore);
    ASSERT_TRUE(TypeIntoDateBox(picker, QString()));
    QTest::keyClick(picker, Qt::Key_Delete);
    screen->finish(AfterTyping::Tab);
    dataset.post();
    EXPECT_TRUE(field().isNull());
    EXPECT_TRUE(picker->IsEmptyDate());
    EXPECT_TRUE(dialogs.shown().empty());
    screen.reset();

    show(shownBefore);
    picker->SetNullAllowed(false);
    picker->SetNullNotAllowedMsg(QStringLiteral("Das Datum darf nicht leer sein."));
    ASSERT_TRUE(TypeIntoDateBox(picker, QString()));
    QTest::keyClick(picker, Qt::Key_Delete);
    screen->finish(AfterTyping::Tab);
    ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown().empty(); }));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Das Datum darf nicht leer sein."));
    EXPECT_EQ(field().asDate(), shownBefore);
}

// The plain box: a screen that reads the date on saving asks the box to take typed text first.
TEST(TypedDateBox, TypedDatesAreTakenWhole)
{
    PresetDialogs dialogs;
    for (const Form& form : forms) {
        if (!form.shown.isValid())
            continue; // a plain box always shows a date
        for (const AfterTyping way : ways) {
            SCOPED_TRACE(std::string(form.typed) + " + " + AfterTypingName(way));
            auto* box = new TDateBox;
            box->setDate(form.shown);
            TypedDateScreen screen(box);
            QList<QDate> changes;
            QObject::connect(box, &QDateTimeEdit::dateChanged, [&changes](QDate d) { changes << d; });
            QDate saved;
            QObject::connect(screen.save, &QToolButton::clicked, [box, &saved] {
                if (box->TakeTypedDate())
                    saved = box->date();
            });
            ASSERT_TRUE(TypeIntoDateBox(box, QString::fromLatin1(form.typed)));
            screen.finish(way);
            if (way == AfterTyping::Save) {
                EXPECT_EQ(saved, form.taken);
            }
            EXPECT_EQ(box->date(), form.taken);
            EXPECT_EQ(changes, QList<QDate>{form.taken});
            EXPECT_EQ(box->text(), form.taken.toString(QStringLiteral("dd.MM.yyyy")));
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());

    // Incomplete text: the message, the box keeps its date and the user.
    auto* box = new TDateBox;
    box->setDate(shownBefore);
    TypedDateScreen screen(box);
    ASSERT_TRUE(TypeIntoDateBox(box, QStringLiteral("01.12.26")));
    EXPECT_FALSE(box->TakeTypedDate());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("„01.12.26“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben."));
    EXPECT_EQ(box->date(), shownBefore);
    EXPECT_EQ(box->text(), QStringLiteral("01.12.26"));
    EXPECT_TRUE(box->hasFocus());
}

// Tab leaves the box for the next field (Qt's box would walk through the parts of the date).
TEST(TypedDateBox, TabLeavesTheBox)
{
    auto* box = new TDateBox;
    box->setDate(shownBefore);
    TypedDateScreen screen(box);
    ASSERT_TRUE(TypeIntoDateBox(box, QString()));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(screen.after->hasFocus());
}

// Laid out for a whole date in its font, with its frame and button; an empty picker too.
TEST(TypedDateBox, IsWideEnoughForAWholeDate)
{
    TZorvDevDbDateTimePicker empty;
    TDateBox filled;
    filled.setDate(QDate(2028, 12, 28));
    for (QDateTimeEdit* box : {static_cast<QDateTimeEdit*>(&empty), static_cast<QDateTimeEdit*>(&filled)}) {
        box->resize(box->minimumSizeHint());
        box->show();
        const QFontMetrics metrics(box->font());
        const auto* text = box->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        // The text edit draws its text two pixels in from each side.
        EXPECT_GE(text->width(), metrics.horizontalAdvance(QStringLiteral("88.88.8888")) + 4);
    }
}

} // namespace
