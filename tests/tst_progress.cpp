/*
 * Moves a fake millisecond clock under RunProgress and compares the resulting text in German and
 * English, with and without the time left. Each row says when a percent was reached and when the
 * text is read, so an estimate can also be looked at some time after the last report. A second
 * test starts the same object twice.
 */
#include "RunProgress.h"

#include <QTest>

// The progress text from a clock the test moves by hand.
class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("reachedAt"); // ms after the start
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("start") << 0 << qint64(0) << qint64(0) << "0 %" << "0 %";
        QTest::newRow("before two seconds") << 40 << qint64(1500) << qint64(1900) << "40 %" << "40 %";
        // 37 % in 24.642 s: the whole run takes 66.6 s, 41.958 s are left.
        QTest::newRow("estimate") << 37 << qint64(24642) << qint64(24642) << "37 % – noch 0:42" << "37 % – 0:42 left";
        QTest::newRow("counts down until the next percent") << 37 << qint64(24642) << qint64(30642)
                                                            << "37 % – noch 0:36" << "37 % – 0:36 left";
        // The estimated end, 66.6 s, has passed: the time left stops at zero instead of going
        // negative.
        QTest::newRow("slower than estimated") << 37 << qint64(24642) << qint64(90000) << "37 % – noch 0:00"
                                               << "37 % – 0:00 left";
        // One percent a minute leaves 99 minutes, which brings in the hours field.
        QTest::newRow("over an hour") << 1 << qint64(60000) << qint64(60000) << "1 % – noch 1:39:00"
                                      << "1 % – 1:39:00 left";
        QTest::newRow("done") << 100 << qint64(5000) << qint64(5000) << "100 %" << "100 %";
    }
    void text()
    {
        QFETCH(int, percent);
        QFETCH(qint64, reachedAt);
        QFETCH(qint64, now);
        QFETCH(QString, german);
        QFETCH(QString, english);
        // A start far from zero shows that only the time since start() counts.
        qint64 clock = 1000000;
        RunProgress progress([&clock] { return clock; });
        progress.start();
        clock += reachedAt;
        progress.setPercent(percent);
        // Time passes here without a new percent being reported.
        clock += now - reachedAt;
        QCOMPARE(progress.text(Language::German), german);
        QCOMPARE(progress.text(Language::English), english);
    }

    // A new run forgets the last one's rate.
    void restartForgetsTheRate()
    {
        qint64 clock = 0;
        RunProgress progress([&clock] { return clock; });
        progress.start();
        clock = 10000;
        progress.setPercent(50);
        QCOMPARE(progress.secondsLeft(), 10);
        progress.start();
        clock = 10500;
        // -1 means no estimate: the 50 % from before the restart must not count.
        QCOMPARE(progress.secondsLeft(), -1);
        QCOMPARE(progress.text(Language::English), "0 %");
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
