#include "PartPresets.h"

#include <QTest>

namespace {
// A part as a mail program attaches it: base64, lines of 76 characters
// ended by CRLF.
QByteArray asAttachment(const QByteArray& part)
{
    const QByteArray base64 = part.toBase64();
    QByteArray wrapped;
    wrapped.reserve(base64.size() + base64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < base64.size(); i += 76)
        wrapped.append(base64.mid(i, 76)).append("\r\n");
    return wrapped;
}

QByteArray partOf(qint64 size)
{
    QByteArray part(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        part[i] = char(i * 131 % 251);
    return part;
}
}

class TestPresets : public QObject {
    Q_OBJECT
private slots:
    // The arithmetic against a real encoding, around the group and line ends.
    void mailMessageSize_data()
    {
        QTest::addColumn<qint64>("size");
        for (qint64 size : {0, 1, 2, 3, 4, 56, 57, 58, 113, 114, 115, 1000})
            QTest::addRow("%lld bytes", size) << size;
    }
    void mailMessageSize()
    {
        QFETCH(qint64, size);
        QCOMPARE(::mailMessageSize(size), asAttachment(partOf(size)).size() + MailHeaderAllowance);
    }

    // The e-mail preset's part, encoded, stays under the message limit; one
    // MB more would not, so it is the largest whole MB that fits.
    void mailPresetFitsTheMessageLimit()
    {
        const QByteArray encoded = asAttachment(partOf(MailPartSize));
        QVERIFY2(encoded.size() + MailHeaderAllowance < MailMessageLimit,
                 qPrintable(QString::number(encoded.size() + MailHeaderAllowance)));
        QCOMPARE(::mailMessageSize(MailPartSize), encoded.size() + MailHeaderAllowance);
        QVERIFY(::mailMessageSize(MailPartSize + 1048576) >= MailMessageLimit);
        QCOMPARE(PartPresets[3].text, Text::PresetMail);
        QCOMPARE(PartPresets[3].megabytes * 1048576, MailPartSize);
    }

    // The names the command line takes, in any case; nothing else is one.
    void presetByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("fat32") << "fat32" << 0;
        QTest::newRow("any case") << "FAT32" << 0;
        QTest::newRow("cd") << "cd" << 1;
        QTest::newRow("dvd") << "Dvd" << 2;
        QTest::newRow("mail") << "mail" << 3;
        QTest::newRow("a start of one") << "fat" << -1;
        QTest::newRow("a size") << "700" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void presetByName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(::presetByName(name), index);
    }
};

QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
