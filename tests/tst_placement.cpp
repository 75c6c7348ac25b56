/*
 * Tests the calculation that picks the window's opening rectangle from a remembered one, a default
 * size, the list of screens and the cursor position. Everything is passed in as plain values, so
 * the result does not depend on the screens of the machine running the test.
 */
#include "WindowPlacement.h"

#include <QTest>

// Where the window opens: remembered where it fits a screen, else on the
// cursor's screen, always inside the available area.
class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("remembered"); // invalid: none
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> two{{0, 0, 1280, 800}, {1280, 0, 1920, 1080}};
        // Centred with integer division: (1920 - 479) / 2 = 720 from the screen's left edge at
        // 1280, and (1080 - 300) / 2 = 390.
        QTest::newRow("first start, cursor on the second screen")
            << QRect() << two << QPoint(2000, 500) << QRect(1280 + 720, 390, 479, 300);
        QTest::newRow("remembered, fits") << QRect(100, 100, 600, 400) << two << QPoint(2000, 500)
                                          << QRect(100, 100, 600, 400);
        // The screens end at x = 3200. The position is dropped but the size is kept, centred at
        // (1280 - 600) / 2 = 340 and (800 - 400) / 2 = 200.
        QTest::newRow("remembered on a screen that is gone")
            << QRect(3300, 100, 600, 400) << two << QPoint(10, 10) << QRect(340, 200, 600, 400);
        // Spans x 1000 to 1600 over the border at 1280, so neither screen holds it whole.
        QTest::newRow("remembered across two screens")
            << QRect(1000, 100, 600, 400) << two << QPoint(10, 10) << QRect(340, 200, 600, 400);
        QTest::newRow("scaled screen smaller than the window")
            << QRect() << QList<QRect>{{0, 0, 400, 250}} << QPoint(10, 10) << QRect(0, 0, 400, 250);
        // Falls back to the first screen.
        QTest::newRow("cursor on no screen") << QRect() << two << QPoint(-50, -50)
                                             << QRect(400, 250, 479, 300);
    }
    void placement()
    {
        QFETCH(QRect, remembered);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, cursor);
        QFETCH(QRect, expected);
        const QRect frame = placeWindow(remembered.isValid() ? std::optional(remembered) : std::nullopt, QSize(479, 300), screens, cursor);
        QCOMPARE(frame, expected);
        // Holds for every row, whatever it expects: one single screen must contain the whole
        // frame.
        QVERIFY(std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.contains(frame); }));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
