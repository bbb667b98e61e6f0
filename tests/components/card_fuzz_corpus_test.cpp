/*
 * Feeds the files of the seed corpus to the fuzz entry in name order, so a seed that breaks a
 * parser fails an ordinary test run.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "components/cardreader/card_fuzz_entry.h"
#include "support/test_environment.h"

// The fuzz target's seed corpus runs through the same entry on every build.
TEST(CardFuzzCorpus, SeedsRunThroughTheParsers)
{
    const QDir corpus(SourceDir() + QStringLiteral("/components/cardreader/fuzz/corpus"));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 7) << corpus.path().toStdString();
    QSet<int> selectors;
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        ASSERT_FALSE(data.isEmpty());
        // The unsigned cast keeps a byte of 0x80 or more from giving a negative remainder. A first
        // byte of 9 selects 9 % 7 = 2.
        selectors.insert(static_cast<quint8>(data[0]) % 7);
        FuzzCardParsers(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
    }
    EXPECT_EQ(selectors.size(), 7); // every parser has seeds
}
