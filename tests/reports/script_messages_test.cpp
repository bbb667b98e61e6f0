// The frames the program reads from the report script worker carry only the values the two sides
// exchange. A worker whose script escaped its engine writes what it likes into its standard output:
// a frame that names another type, nests without end or claims more values than it holds is refused
// as the frame is read, before the program builds any of it.
#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/engine/script_messages.h"
#include "support/text.h"

namespace {

// A frame of the kind Call whose values the writer streams itself, as a worker might.
QByteArray handWrittenFrame(const std::function<void(QDataStream&)>& values)
{
    QByteArray payload;
    {
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_4);
        stream << quint8(ScriptMessage::Call);
        values(stream);
    }
    QByteArray frame(4, '\0');
    const auto length = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        frame[i] = char(length >> (24 - 8 * i));
    return frame + payload;
}

QByteArray nestedLists(int depth)
{
    return handWrittenFrame([depth](QDataStream& s) {
        s << quint32(1);
        for (int i = 0; i < depth; ++i)
            s << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        s << quint32(QMetaType::UnknownType) << qint8(1);
    });
}

} // namespace

TEST(ScriptMessages, FramesWithValuesNoSideSendsAreRefusedAsTheyAreRead)
{
    QImage picture(4000, 4000, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray pictureFrame;
    AppendScriptFrame(pictureFrame, ScriptMessage::Call, {QVariant(picture)});
    picture = {};
    const struct {
        const char* what;
        QByteArray frame;
    } cases[] = {
        // Read as the stream offers it, each level a call deeper: the program's stack ran out.
        {"lists nested a million deep", nestedLists(1'000'000)},
        // A picture decoded in the program: 64 MB from a frame of a few hundred kilobytes.
        {"a picture", pictureFrame},
        {"a picture named by its type's name", handWrittenFrame([](QDataStream& s) {
             s << quint32(1) << quint32(QMetaType::User) << qint8(0) << QByteArray("QImage")
               << QImage(8, 8, QImage::Format_RGB32);
         })},
        {"a type the values never have", handWrittenFrame([](QDataStream& s) {
             s << quint32(1) << quint32(QMetaType::QUrl) << qint8(0) << QUrl(S("https://example.org"));
         })},
        // Room was made for all of them before the first was read.
        {"four billion values in a frame of nine bytes",
         handWrittenFrame([](QDataStream& s) { s << quint32(0xFFFFFFF0); })},
        {"four billion texts in a list", handWrittenFrame([](QDataStream& s) {
             s << quint32(1) << quint32(QMetaType::QStringList) << qint8(0) << quint32(0xFFFFFFF0);
         })},
        {"a map of four billion pairs", handWrittenFrame([](QDataStream& s) {
             s << quint32(1) << quint32(QMetaType::QVariantMap) << qint8(0) << quint32(0xFFFFFFF0);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ResetPeakResident());
        const long before = ProcessStatusKb("VmRSS:");
        QByteArray buffer = c.frame;
        ScriptFrame frame;
        EXPECT_EQ(TakeScriptFrame(buffer, frame), ScriptFrameRead::Invalid);
        EXPECT_TRUE(frame.values.isEmpty());
        EXPECT_LT(ProcessStatusKb("VmHWM:") - before, 32L * 1024);
    }
}

// What the program and the worker do send comes through as it was sent, nesting and nulls included,
// and a frame arrives whole only once all of it is there.
TEST(ScriptMessages, EveryValueTheSidesSendComesThrough)
{
    QVariantList nested{1, QVariantList{S("a"), QVariantList{2.5, QVariant()}}};
    for (int i = 0; i < 30; ++i)
        nested = QVariantList{nested};
    const QVariantList values{
        QVariant(),
        true,
        -7,
        4000000000U,
        qint64(-9007199254740993),
        quint64(18446744073709551615ULL),
        0.1,
        QVariant(1.5f),
        QVariant(QChar(u'ß')),
        S("Müller"),
        QVariant(QMetaType::fromType<QString>()),
        QString(),
        QByteArray("\x00\xff", 2),
        QStringList{S("x"), QString()},
        QDate(2025, 3, 1),
        QTime(7, 40, 5),
        QDateTime(QDate(2025, 3, 1), QTime(7, 40)),
        QVariantMap{{S("kunden"), 3}, {S("leer"), QVariantMap{}}},
        nested,
    };
    QByteArray buffer;
    AppendScriptFrame(buffer, ScriptMessage::Answer, values);
    AppendScriptFrame(buffer, ScriptMessage::Failure, {S("zweiter")});
    const QByteArray whole = buffer;
    ScriptFrame frame;
    QByteArray part = whole.left(whole.size() / 3);
    EXPECT_EQ(TakeScriptFrame(part, frame), ScriptFrameRead::Incomplete);
    ASSERT_EQ(TakeScriptFrame(buffer, frame), ScriptFrameRead::Taken);
    EXPECT_EQ(frame.kind, ScriptMessage::Answer);
    ASSERT_EQ(frame.values.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame.values[i].metaType(), values[i].metaType());
        EXPECT_EQ(frame.values[i].isNull(), values[i].isNull());
        EXPECT_EQ(frame.values[i], values[i]);
    }
    ASSERT_EQ(TakeScriptFrame(buffer, frame), ScriptFrameRead::Taken);
    EXPECT_EQ(frame.values, QVariantList{S("zweiter")});
    EXPECT_TRUE(buffer.isEmpty());
}
